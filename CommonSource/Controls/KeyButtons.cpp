/*
 * Filters the events of one window and turns Return, Enter or Escape into a click on the button
 * chosen through set(). Until a button is set, each key goes on to the window.
 */
#include "CommonSource/Controls/KeyButtons.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace kalvero {

KeyButtons::KeyButtons(QWidget& window) : window_(&window) {
    window.installEventFilter(this);
}

KeyButtons::~KeyButtons() {
    // Null when the window was destroyed first.
    if (window_) {
        window_->removeEventFilter(this);
    }
}

void KeyButtons::set(QAbstractButton* defaultButton, QAbstractButton* cancelButton) {
    defaultButton_ = defaultButton;
    cancelButton_ = cancelButton;
}

bool KeyButtons::press(const QKeyEvent& event) {
    QAbstractButton* button = nullptr;
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            button = defaultButton_;
            break;
        case Qt::Key_Escape:
            button = cancelButton_;
            break;
        default:
            return false;
    }
    if (button != nullptr && button->isEnabled() && button->isVisibleTo(window_.data())) {
        button->click();
    }
    return true;
}

bool KeyButtons::eventFilter(QObject* watched, QEvent* event) {
    // One live button is enough to claim both keys: with only a default button, Escape is
    // swallowed and clicks nothing.
    if (watched == window_.data() && event->type() == QEvent::KeyPress &&
        (defaultButton_ || cancelButton_) && press(*static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kalvero
