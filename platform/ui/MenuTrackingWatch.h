#pragma once

#include <QObject>
#include <functional>

namespace kalvero::platform {

// Tells its owner when any pop-up menu of the program opens and when the
// last one closes, so the owner can watch the device list while a menu is up.
class MenuTrackingWatch : public QObject {
  public:
    MenuTrackingWatch(std::function<void()> onBegin, std::function<void()> onEnd);
    ~MenuTrackingWatch() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> onBegin_;
    std::function<void()> onEnd_;
    int open_ = 0;
};

}  // namespace kalvero::platform
