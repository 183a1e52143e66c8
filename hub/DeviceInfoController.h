#pragma once

#include <QObject>
#include <cstdint>
#include <string>

#include "CommonSource/Controls/BackgroundViewDelegate.h"
#include "hub/RerirezDeviceInfo.h"

class QLabel;
class QWidget;

namespace kalvero {
class ZTIconButton;
class ZTLabel;
}  // namespace kalvero

namespace kalvero::hub {

class DeviceInfoControllerDelegate;
class DeviceInfoView;

// One device's card: its pictures, type, name, hardware or model number and
// firmware version; a click starts the program that configures the device,
// the firmware button asks the main window for an update.
class DeviceInfoController : public QObject, public BackgroundViewDelegate {
  public:
    static constexpr int kHeight = 80;

    // The card's views are made as children of `parent` (the list's document view).
    DeviceInfoController(QWidget* parent, const RerirezDeviceInfo& deviceInfo);
    ~DeviceInfoController() override;

    DeviceInfoView* itemView = nullptr;
    ZTLabel* deviceType = nullptr;
    ZTLabel* deviceName = nullptr;
    ZTLabel* model = nullptr;
    ZTLabel* model_Q2 = nullptr;
    ZTLabel* firmVersionLabel = nullptr;
    QLabel* imageKB = nullptr;
    QLabel* imageMouse = nullptr;
    QLabel* imageRerirezionType = nullptr;
    ZTIconButton* buttonFWUpdate = nullptr;
    QLabel* imageArrow = nullptr;

    std::string deviceTypeName;
    std::int64_t deviceLocation = -1;
    std::string firmVersion;
    bool isFindDeviceOnly = false;
    DeviceInfoControllerDelegate* delegate = nullptr;
    bool isDarkMode = false;

    void updateView();
    // Stretches the card to `width`; the firmware button and arrow keep to its right edge.
    void setWidth(int width);
    // Starts the program that configures the card's device.
    void launchapp();
    void pushFWUpdate();
    void backgroundViewMouseDown(QWidget* id) override;

    const RerirezDeviceInfo& info() const { return info_; }

  private:
    void buildLayout();
    RerirezDeviceInfo info_;
};

}  // namespace kalvero::hub
