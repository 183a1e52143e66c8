#pragma once

#include <QObject>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace kalvero::platform {
class MenuTrackingWatch;
}

namespace kalvero {

// Keeps a plug or unplug event from waiting behind an open pop-up menu: while
// a menu of the program is open, a timer counts the program's devices every
// 0.1 s and closes the menu when the count changes, so that the event is
// handled at once. Each program counts its own devices. Main thread only.
class MenuDeviceWatch : public QObject {
  public:
    // The number of the program's devices now; none while it lists none yet.
    using DeviceCount = std::function<std::optional<std::size_t>()>;

    explicit MenuDeviceWatch(DeviceCount deviceCount);
    ~MenuDeviceWatch() override;

    // A menu opened: takes the count and starts the timer.
    void menuWiiShowNotification();
    // The timer's tick: closes the menu when the count changed.
    void polingDeviceCheckTimer();
    // The last menu closed: the watch stops.
    void menuDidHideNotification();

    // The count taken when the menu opened; none while no menu is watched.
    const std::optional<std::size_t>& showMenuDeviceListCount() const {
        return showMenuDeviceListCount_;
    }
    // The watch's timer while a menu is watched.
    QTimer* pollingTimer() const { return pollingTimer_.get(); }

  private:
    DeviceCount deviceCount_;
    std::optional<std::size_t> showMenuDeviceListCount_;
    std::unique_ptr<QTimer> pollingTimer_;
    std::unique_ptr<platform::MenuTrackingWatch> tracking_;
};

}  // namespace kalvero
