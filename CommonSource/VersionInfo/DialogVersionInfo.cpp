/*
 * Builds a frameless About window in code and manages its life through the opener's pointer. The
 * constructor lays out the children on a fixed 360 by 300 area, taking the texts from BundleInfo.
 * A click on OK reaches pushOK(), which gives up the window but leaves the dialog object with its
 * opener. The next show() sees the null window and replaces that object with a new one. The child
 * pointers must therefore not be used after pushOK().
 */
#include "CommonSource/VersionInfo/DialogVersionInfo.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWidget>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/KeyButtons.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/WindowEdge.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/VersionInfo/BundleInfo.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/QtColor.h"
#include "platform/ui/TransientParent.h"
#include "platform/ui/UiFont.h"

namespace kalvero {
namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 300;
constexpr int kPictureSize = 96;
constexpr int kMargin = 24;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 32;

// The program's picture: a key cap with the program's initial.
QPixmap appPicture(const QString& name) {
    QPixmap picture(kPictureSize, kPictureSize);
    // A new QPixmap holds undefined pixels, so it is cleared before painting; the corners around
    // the cap stay transparent.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath cap;
    // An inset of 8 on each side leaves a cap of 80 by 80 in the 96 pixel picture; the letter is
    // centred in the same rectangle.
    cap.addRoundedRect(QRectF(8, 8, kPictureSize - 16, kPictureSize - 16), 16, 16);
    painter.fillPath(cap, QColor(237, 28, 36));
    painter.setPen(Qt::white);
    painter.setFont(platform::UiFont::bold(40));
    painter.drawText(QRectF(8, 8, kPictureSize - 16, kPictureSize - 16), Qt::AlignCenter,
                     name.isEmpty() ? QString() : name.left(1));
    return picture;
}

QLabel* whiteLabel(QWidget* parent, const QRect& frame, const QFont& font, const QString& text) {
    auto* label = platform::makeChild<QLabel>(parent);
    label->setGeometry(frame);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    // The palette is copied, changed and set again, because a widget hands out its palette
    // read-only.
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(colours);
    label->setText(text);
    return label;
}

}  // namespace

DialogVersionInfo::DialogVersionInfo() : window_(std::make_unique<QWidget>()) {
    window_->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Areas that no child paints stay see-through, so the background view has to cover the whole
    // window.
    window_->setAttribute(Qt::WA_TranslucentBackground);
    window_->resize(kWidth, kHeight);
    buildLayout();
    // It casts no shadow: its edge sets it off with or without a compositor.
    WindowEdge::addTo(*window_, false);
}

// Defined here because the header only forward-declares QWidget and KeyButtons, and unique_ptr
// needs the complete types to delete them.
DialogVersionInfo::~DialogVersionInfo() = default;

void DialogVersionInfo::buildLayout() {
    QWidget* body = window_.get();
    baseView = platform::makeChild<BackgroundView>(body, QRect(0, 0, kWidth, kHeight));
    baseView->backgroundColor = AppParam::SubBackgroundColor;
    baseView->update();

    const QString name = QString::fromStdString(BundleInfo::bundleName());
    appImageView = platform::makeChild<QLabel>(baseView);
    appImageView->setGeometry((kWidth - kPictureSize) / 2, kMargin, kPictureSize, kPictureSize);
    appImageView->setPixmap(appPicture(name));

    int top = kMargin + kPictureSize + 12;
    appLabel = whiteLabel(baseView, QRect(kMargin, top, kWidth - 2 * kMargin, 26),
                          platform::UiFont::bold(17), name);
    top += 30;
    versionLabel = whiteLabel(baseView, QRect(kMargin, top, kWidth - 2 * kMargin, 20),
                              platform::UiFont::system(13),
                              Theme::localized("Version") + " " +
                                  QString::fromStdString(BundleInfo::shortVersionString()));
    top += 24;
    copyrightLabel = whiteLabel(baseView, QRect(kMargin, top, kWidth - 2 * kMargin, 20),
                                platform::UiFont::system(11),
                                QString::fromStdString(BundleInfo::humanReadableCopyright()));

    okButton = platform::makeChild<ZTButton>(baseView);
    okButton->setGeometry((kWidth - kButtonWidth) / 2, kHeight - kMargin - kButtonHeight,
                          kButtonWidth, kButtonHeight);
    okButton->setText(Theme::localized("OK"));
    okButton->backgroundColor = AppParam::OKButtonColor;
    okButton->highlightColor = AppParam::OKButtonHighlightColor;
    okButton->isDarkMode = true;
    // With this as the context object, Qt drops the connection when the dialog is destroyed, so
    // the lambda cannot run on a dead dialog.
    QObject::connect(okButton, &QAbstractButton::clicked, this, [this] { pushOK(); });
    keyButtons_ = std::make_unique<KeyButtons>(*window_);
    // The same button is given for both keys, so Return and Escape take the same way out as a
    // click.
    keyButtons_->set(okButton, okButton);
}

void DialogVersionInfo::pushOK() {
    // A second call finds no window and does nothing.
    if (window_) {
        window_->close();
        // Deleted once the click that closed it has been handled.
        window_.release()->deleteLater();
    }
}

void DialogVersionInfo::show(std::unique_ptr<DialogVersionInfo>& dialogVersionInfo,
                             QWidget* owner) {
    // A kept dialog is not enough: after OK the object still exists but its window is null, and
    // then a new one is built.
    if (dialogVersionInfo && dialogVersionInfo->window() != nullptr) {
        dialogVersionInfo->window()->raise();
        dialogVersionInfo->window()->activateWindow();
        return;
    }
    dialogVersionInfo = std::make_unique<DialogVersionInfo>();
    QWidget* window = dialogVersionInfo->window();
    platform::TransientParent::set(*window, owner);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The available area leaves out task bars and docks. For an area centred at (960, 540) the
        // window goes to (780, 390). Without a screen the position is left to the window system.
        window->move(screen->availableGeometry().center() -
                     QPoint(window->width() / 2, window->height() / 2));
    }
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace kalvero
