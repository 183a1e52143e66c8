/*
 * Filters the application's events and counts the QMenu widgets on show, calling onBegin_ when the
 * count leaves zero and onEnd_ when it returns there.
 */
#include "platform/ui/MenuTrackingWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <utility>

namespace kalvero::platform {

MenuTrackingWatch::MenuTrackingWatch(std::function<void()> onBegin, std::function<void()> onEnd)
    : onBegin_(std::move(onBegin)), onEnd_(std::move(onEnd)) {
    // Without an application object no filter is installed and neither callback ever runs, so
    // create the application first.
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
    }
}

MenuTrackingWatch::~MenuTrackingWatch() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

bool MenuTrackingWatch::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) &&
        qobject_cast<QMenu*>(watched) != nullptr) {
        // A menu and its submenu count 1, 2, 1, 0, giving one begin and one end. A Hide at zero,
        // from a menu shown before the watch existed, is ignored.
        if (type == QEvent::Show) {
            if (open_++ == 0) {
                onBegin_();
            }
        } else if (open_ > 0 && --open_ == 0) {
            onEnd_();
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kalvero::platform
