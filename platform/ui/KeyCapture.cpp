#include "platform/ui/KeyCapture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/ui/MacKeyCode.h"

namespace kalvero::platform {

std::uint32_t KeyCapture::modifierBit(int keyCode) {
    switch (keyCode) {
        case 54:
            return 0x0010;  // right Command
        case 55:
            return 0x0008;  // left Command
        case 56:
            return 0x0002;  // left Shift
        case 58:
            return 0x0020;  // left Option
        case 59:
            return 0x0001;  // left Control
        case 60:
            return 0x0004;  // right Shift
        case 61:
            return 0x0040;  // right Option
        case 62:
            return 0x2000;  // right Control
        default:
            return 0;
    }
}

bool KeyCapture::isModifierKey(int keyCode) {
    return modifierBit(keyCode) != 0;
}

KeyCapture::KeyCapture(QWidget& window, KeyCaptureReceiver& receiver)
    : window_(&window), receiver_(receiver) {
    qApp->installEventFilter(this);
}

KeyCapture::~KeyCapture() {
    qApp->removeEventFilter(this);
}

bool KeyCapture::addressedToWindow(QObject* watched) const {
    const auto* widget = qobject_cast<QWidget*>(watched);
    return window_ != nullptr && widget != nullptr && widget->window() == window_ &&
           QApplication::activeWindow() == window_;
}

bool KeyCapture::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool keyEvent =
        type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
    if (!keyEvent || !addressedToWindow(watched)) {
        return QObject::eventFilter(watched, event);
    }
    if (type == QEvent::ShortcutOverride) {
        // The key is ours: no shortcut of the window acts on it.
        event->accept();
        return true;
    }
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (!key.isAutoRepeat()) {
        deliver(key);
    }
    return true;
}

void KeyCapture::deliver(const QKeyEvent& event) {
    const std::optional<int> code = MacKeyCode::of(event);
    if (!code) {
        return;
    }
    const bool press = event.type() == QEvent::KeyPress;
    // The receiver may end the capture: nothing of it is used after the call.
    if (isModifierKey(*code)) {
        heldModifiers_ =
            press ? heldModifiers_ | modifierBit(*code) : heldModifiers_ & ~modifierBit(*code);
        receiver_.flagsChanged(*code, heldModifiers_);
    } else if (*code == MacKeyCode::kCapsLock || *code == MacKeyCode::kFunction) {
        // These report a change when they go down; their release says nothing more.
        if (press) {
            receiver_.flagsChanged(*code, heldModifiers_);
        }
    } else if (press) {
        receiver_.keyDown(*code);
    } else {
        receiver_.keyUp(*code);
    }
}

}  // namespace kalvero::platform
