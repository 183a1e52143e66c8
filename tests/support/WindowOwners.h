#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <string>
#include <vector>

#include "CommonSource/Controls/WindowShadow.h"

namespace kalvero::test {

// Which window each window made while it watches belonged to when its
// platform window was made: the window system reads a window's transient
// parent then (and when it first shows), so a parent set any later is one
// the window system may never see. Drop shadows under X11 are left out: they
// stack under their window, not over it, and belong to none.
class WindowOwners : public QObject {
  public:
    WindowOwners() { qApp->installEventFilter(this); }
    ~WindowOwners() override { qApp->removeEventFilter(this); }
    WindowOwners(const WindowOwners&) = delete;
    WindowOwners& operator=(const WindowOwners&) = delete;

    struct Birth {
        QPointer<QWindow> window;
        QPointer<QWindow> parent;  // none once that window is gone
        bool hadParent = false;
        std::string kind;  // the class of its widget
    };

    const std::vector<Birth>& births() const { return births_; }

    // The window that `widget`'s window belonged to when it was made; none
    // when it had no parent or was not made while watching (`made` tells).
    QWindow* parentAtBirth(const QWidget& widget, bool* made = nullptr) const {
        const QWindow* handle = widget.window()->windowHandle();
        for (const Birth& birth : births_) {
            if (handle != nullptr && birth.window == handle) {
                if (made != nullptr) {
                    *made = true;
                }
                return birth.parent;
            }
        }
        if (made != nullptr) {
            *made = false;
        }
        return nullptr;
    }

    // Every window made while watching that had no parent then, but the
    // main window `except`.
    std::vector<std::string> orphans(const QWidget* except = nullptr) const {
        const QWindow* main = except != nullptr ? except->windowHandle() : nullptr;
        std::vector<std::string> kinds;
        for (const Birth& birth : births_) {
            if (!birth.hadParent && (main == nullptr || birth.window != main)) {
                kinds.push_back(birth.kind);
            }
        }
        return kinds;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::PlatformSurface ||
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() !=
                QPlatformSurfaceEvent::SurfaceCreated) {
            return false;
        }
        auto* window = qobject_cast<QWindow*>(watched);
        if (window == nullptr || !window->isTopLevel()) {
            return false;
        }
        std::string kind = window->metaObject()->className();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == window) {
                if (dynamic_cast<WindowShadow*>(top) != nullptr) {
                    return false;
                }
                kind = top->metaObject()->className();
            }
        }
        births_.push_back(
            {window, window->transientParent(), window->transientParent() != nullptr, kind});
        return false;
    }

  private:
    std::vector<Birth> births_;
};

}  // namespace kalvero::test
