#include "platform/ui/QuitOnSignal.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <chrono>
#include <utility>
#include <vector>

#include "platform/core/Pump.h"
#include "platform/ui/ModalSession.h"

namespace kalvero::platform {
namespace {

// How often the quit looks again whether what it waits for has ended; real
// time, since it waits for the program's own stack to unwind.
constexpr std::chrono::milliseconds kStepInterval{20};

std::vector<QPointer<QWidget>> visibleTopLevels() {
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible()) {
            windows.emplace_back(top);
        }
    }
    return windows;
}

// Every menu, panel, dialog and message box ends as Cancel; their openers
// go on from there once the main loop unwinds to them.
void endOpenWindows() {
    for (const QPointer<QWidget>& window : visibleTopLevels()) {
        if (window && window->windowType() == Qt::Popup) {
            window->close();
        }
    }
    for (const QPointer<QWidget>& window : visibleTopLevels()) {
        if (auto* dialog = qobject_cast<QDialog*>(window.data())) {
            dialog->reject();
        }
    }
    ModalSession::stopAll(0);
}

}  // namespace

QuitOnSignal::QuitOnSignal(std::function<void()> quit)
    : quit_(std::move(quit)), signals_([this] { begin(); }) {
    steps_.setInterval(kStepInterval);
    connect(&steps_, &QTimer::timeout, this, [this] { step(); });
    // The timer alone can be held off for good: a dialog that polls with a
    // pass of events in step with it (a period dividing the step's) makes
    // every step come due inside that pass, where it must wait. So a step
    // also runs each time the loop, outside any wait, is about to wait for
    // events: the first moment nothing on the stack is waiting.
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance()) {
        connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (steps_.isActive()) {
                step();
            }
        });
    }
}

void QuitOnSignal::begin() {
    // The signal may be read inside a wait: everything else happens in steps
    // from the main loop.
    if (!steps_.isActive()) {
        steps_.start();
    }
}

void QuitOnSignal::step() {
    if (isMainThreadWaiting() || QuitSignals::isHeld()) {
        return;
    }
    endOpenWindows();
    if (!mayQuitNow()) {
        return;
    }
    steps_.stop();
    quit_();
}

bool QuitOnSignal::mayQuitNow() const {
    // Back in the program's own main loop: no dialog's or menu's loop runs
    // above it any more.
    return ModalSession::depth() == 0 && QThread::currentThread()->loopLevel() <= 1;
}

}  // namespace kalvero::platform
