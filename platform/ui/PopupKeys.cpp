/*
 * Sees the application's key events before their receivers do and redirects them while a pop-up is
 * open. ShortcutOverride precedes the key press, so the key is noted there; the press is then
 * passed on, copied to the pop-up, or swallowed if the pop-up has closed in between.
 */
#include "platform/ui/PopupKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <memory>

#include "platform/ui/QtChild.h"

namespace kalvero::platform {
namespace {

// PopupKeys declares no meta-object of its own, so this name is what lets findChild() recognise
// it.
constexpr char kKeysName[] = "kalvero-popup-keys";

}  // namespace

void PopupKeys::install(QApplication& application) {
    if (application.findChild<PopupKeys*>(kKeysName, Qt::FindDirectChildrenOnly) == nullptr) {
        makeChild<PopupKeys>(&application);
    }
}

PopupKeys::PopupKeys(QApplication* application) : QObject(application) {
    setObjectName(kKeysName);
    application->installEventFilter(this);
}

bool PopupKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress &&
        type != QEvent::KeyRelease) {
        return false;
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    QWidget* popup = QApplication::activePopupWidget();
    if (type == QEvent::ShortcutOverride) {
        if (popup != nullptr) {
            popupKey_ = key;
        }
        return false;
    }
    // Qt delivers a key to the QWindow first; that pass leaves popupKey_ untouched for the
    // widget's turn.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) {
        return false;
    }
    const bool popupTookIt = type == QEvent::KeyPress && popupKey_ == key;
    if (type == QEvent::KeyPress) {
        popupKey_.reset();
    }
    // Keys that reach a pop-up (this one, or one it opened from) are its own.
    if (widget->window()->windowType() == Qt::Popup) {
        return false;
    }
    if (popup == nullptr) {
        return popupTookIt;
    }
    QWidget* receiver = popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    // The copy comes through this filter again and passes at the window type test above.
    const std::unique_ptr<QEvent> handedOn(event->clone());
    QCoreApplication::sendEvent(receiver, handedOn.get());
    return true;
}

}  // namespace kalvero::platform
