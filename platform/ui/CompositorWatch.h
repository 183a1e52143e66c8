#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QGuiApplication;

namespace kalvero::platform {

// Whether the window system composites windows: only then are the clear
// pixels of a translucent window blended with what lies below it; an X
// server without a compositing manager shows them black. On X11 a manager
// owns the selection _NET_WM_CM_S<screen>, and its owner is followed
// (XFixes tells when it changes), so a manager that starts or stops while
// the program runs is seen. Wayland always composites; so do the other
// platforms (offscreen pictures keep their clear pixels).
// One per application, made on first use and ended with it.
class CompositorWatch : public QObject, public QAbstractNativeEventFilter {
  public:
    static CompositorWatch& of(QGuiApplication& application);

    // Made by of(), as a child of the application.
    explicit CompositorWatch(QGuiApplication* application);

    ~CompositorWatch() override;
    CompositorWatch(const CompositorWatch&) = delete;
    CompositorWatch& operator=(const CompositorWatch&) = delete;

    bool compositing() const { return compositing_; }

    // Calls `changed` on the main thread each time compositing starts or
    // stops, for as long as `owner` lives.
    void observe(QObject& owner, std::function<void()> changed);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    void setCompositing(bool compositing);

    struct X11;
    std::unique_ptr<X11> x11_;
    bool compositing_ = true;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> observers_;
};

}  // namespace kalvero::platform
