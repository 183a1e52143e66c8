#include "CommonSource/Controls/ThemedDialog.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>

#include "CommonSource/Controls/KeyButtons.h"
#include "CommonSource/Controls/SurfaceShadow.h"
#include "CommonSource/Controls/WindowEdge.h"
#include "CommonSource/Controls/WindowShadow.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/core/Clock.h"
#include "platform/core/Pump.h"
#include "platform/ui/DisplaySystem.h"
#include "platform/ui/ModalSession.h"
#include "platform/ui/Placement.h"
#include "platform/ui/QtGeometry.h"
#include "platform/ui/TransientParent.h"

namespace kalvero {
namespace {

constexpr double kPollingInterval = 0.1;
constexpr double kBelowMainWindowTop = 80.0;

}  // namespace

ThemedDialog::ThemedDialog(const QSize& size) : ThemedDialog(size, Options{}) {}

ThemedDialog::ThemedDialog(const QSize& size, Options options)
    : options_(options), window_(std::make_unique<QWidget>()) {
    window_->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    window_->setAttribute(Qt::WA_TranslucentBackground);
    window_->resize(size);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window_->move(screen->availableGeometry().center() -
                      QPoint(size.width() / 2, size.height() / 2));
    }
    window_->installEventFilter(this);
    keyButtons_ = std::make_unique<KeyButtons>(*window_);
    // Where every window is composited the shadow is drawn in the dialog's
    // own surface as it first shows, once its views are built.
    if (options_.castsShadow && !platform::DisplaySystem::isWayland()) {
        shadow_ = std::make_unique<WindowShadow>(*window_);
    }

    pollingTimer_ = std::make_unique<QTimer>();
    pollingTimer_->setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(
        platform::Clock::toReal(kPollingInterval)));
    QObject::connect(pollingTimer_.get(), &QTimer::timeout, this, [this] { polling(); });
    pollingTimer_->start();
}

ThemedDialog::~ThemedDialog() {
    stopListening();
    if (window_) {
        window_->removeEventFilter(this);
    }
}

int ThemedDialog::runModal() {
    if (!window_) {
        return 0;
    }
    // Just before it shows: the window it opens over is known only now.
    belongToOwner();
    return platform::ModalSession::run(*window_);
}

QWidget* ThemedDialog::ownerWindow() const {
    // A box opened from a dialog belongs to that dialog, which it covers.
    if (QWidget* modal = platform::ModalSession::current(); modal != nullptr && modal != window_.get()) {
        return modal;
    }
    IDialogHost* host = mainWindowHost();
    return host != nullptr ? host->baseWindow() : nullptr;
}

void ThemedDialog::belongToOwner() {
    // The window system reads it each time the window shows.
    if (window_) {
        platform::TransientParent::set(*window_, ownerWindow());
    }
}

void ThemedDialog::endModal(int code) {
    if (window_) {
        platform::ModalSession::stop(*window_, code);
    }
}

void ThemedDialog::closeWindow() {
    if (!window_) {
        return;
    }
    // A window given its handle but never made (the run returned before it
    // showed) gets no close event from the window system.
    const QWindow* handle = window_->windowHandle();
    const bool closesByEvent = handle == nullptr || handle->handle() != nullptr;
    window_->close();
    if (!closesByEvent) {
        windowWillClose();
    }
    window_->removeEventFilter(this);
    shadow_.reset();
    window_.reset();
}

IDialogHost* ThemedDialog::mainWindowHost() const {
    return AppParam::mainController.load();
}

int ThemedDialog::runFromMainWindow(bool placeMask,
                                    const std::function<void(int code)>& readResult) {
    IDialogHost* controller = mainWindowHost();
    if (controller != nullptr && window_) {
        if (const auto main = controller->baseWindowFrame()) {
            placeBelowTopOf(platform::toQRectF(*main));
        }
        if (placeMask) {
            controller->setDialogMask(true);
        }
    }
    const int code = runModal();
    if (controller != nullptr && placeMask) {
        controller->removeMaskView();
    }
    if (readResult) {
        readResult(code);
    }
    closeWindow();
    return code;
}

void ThemedDialog::placeBelowTopOf(const QRectF& mainFrame) {
    if (window_) {
        initPosition = platform::Placement::centredBelowTop(
            mainFrame, window_->frameGeometry().size(), kBelowMainWindowTop);
    }
}

void ThemedDialog::windowDidBecomeKey() {
    if (!options_.movesToInitPosition || !initPosition) {
        return;
    }
    platform::Placement::setOrigin(*window_, *initPosition);
    initPosition.reset();
    if (!options_.listensForUnplug) {
        return;
    }
    unplugObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        std::string(AppParam::PLUGINOFF_CLOSE_DIALOG),
        [this](const std::string&, const platform::UserInfo&) {
            pluginOffWindowCloseNotification();
        });
}

void ThemedDialog::windowWillClose() {
    pollingTimer_->stop();
    stopListening();
}

void ThemedDialog::polling() {
    // One pass of pending events, so device callbacks and timers keep running
    // however the modal run is nested.
    platform::pump(0.0);
}

void ThemedDialog::pluginOffWindowCloseNotification() {
    if (window_) {
        window_->hide();
    }
    endModal(0);
}

QWidget& ThemedDialog::edged() {
    if (!options_.castsShadow || !platform::DisplaySystem::isWayland()) {
        return *window_;
    }
    if (!body_) {
        body_ = &SurfaceShadow::wrapViewsOf(*window_);
    }
    return *body_;
}

void ThemedDialog::stopListening() {
    if (unplugObserver_) {
        platform::NotificationCenter::defaultCenter().removeObserver(*unplugObserver_);
        unplugObserver_.reset();
    }
}

void ThemedDialog::setKeyButtons(QAbstractButton* defaultButton, QAbstractButton* cancelButton) {
    keyButtons_->set(defaultButton, cancelButton);
}

bool ThemedDialog::eventFilter(QObject* watched, QEvent* event) {
    if (window_ && watched == window_.get()) {
        if (event->type() == QEvent::Show) {
            // Added as it shows, so the dialog's own views come first.
            WindowEdge::addTo(edged(), options_.castsShadow);
        }
        // On X11 the activation is the window manager's to give: one that
        // prevents focus stealing may hold it back or give it late, and
        // without a manager it can be lost. The dialog is placed as it shows,
        // before it is mapped, so it never opens away from its main window
        // nor stops listening for the unplug.
        if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) {
            windowDidBecomeKey();
        } else if (event->type() == QEvent::Close) {
            windowWillClose();
            // Closed while it runs (the window manager's or the compositor's
            // close, a task bar's): the run ends as a cancel, or it would go
            // on with no window left to answer it.
            endModal(0);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kalvero
