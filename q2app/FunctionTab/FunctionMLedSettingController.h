#pragma once

#include <QTimer>
#include <array>
#include <memory>
#include <vector>

#include "CommonSource/Utility/MouseEnums.h"
#include "q2app/FunctionTab/FunctionTabController.h"
#include "q2app/Utility/Q2Enums.h"

class QLabel;
class QPushButton;
class QSlider;
class QWidget;

namespace kalvero {
class ZTColorButton;
}

namespace kalvero::q2 {

class MouseEntry;

// The mouse's LED tab: the indicator and logo LEDs on or off, one of eight
// colours and three brightness levels. Every change goes to the mouse at once
// with the LED settings command and marks the settings as changed; the tab's
// picture shows the LEDs in the chosen state, and while the tab shows the
// mouse is re-read every second.
class FunctionMLedSettingController : public FunctionTabController {
  public:
    // `pictureParent`: the main window's body; the controls lie on the tab's picture.
    explicit FunctionMLedSettingController(QWidget* pictureParent);

    QPushButton* indicatorSwitch() const { return LEDIndicatorSwitch_; }
    QPushButton* logoSwitch() const { return LEDLogoSwitch_; }
    const std::vector<ZTColorButton*>& colorButtonList() const { return colorButtonList_; }
    QSlider* sliderBrightness() const { return sliderBrightness_; }
    bool isPolingSuspend() const { return isPolingSuspend_; }

    // Called by the main window each time the tab is selected.
    void initSetting() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

    // The 1.0 s polling timer, present only while the tab is shown.
    std::unique_ptr<QTimer> pollingTimer;

    void pushIndicator();
    void pushLogo();
    void pushColor(ZTColorButton* sender);
    void polingDeviceTimer();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Which value of the LED settings a control changes.
    enum class Change { Switch, Colour, Luminance };

    void buildControls();
    void initDialogItem();
    void updateLedIndicatorSetting(Indicator indicatorSetting);
    void updateLedLogoSetting(Logo logoSetting);
    void updateLedLuminanceSetting(int ledLuminance);
    void updateLedSettings();
    void changeMLedBodyImage();
    // Sends the mouse's LED settings with `colour` and `luminance` in place of
    // its own; the colours A and B become the new colour for a colour change.
    AppError sendLedSettings(MouseEntry& mouse, LedColor colour, eLuminance luminance,
                             Change change);
    void pushSwitch(bool logo);
    void sliderReleased();

    QLabel* LEDIndicatorLogoLabel_ = nullptr;
    QLabel* IndicatorLabel_ = nullptr;
    QLabel* LogoLabel_ = nullptr;
    QPushButton* LEDIndicatorSwitch_ = nullptr;
    QPushButton* LEDLogoSwitch_ = nullptr;
    QLabel* colorLabel_ = nullptr;
    std::array<ZTColorButton*, 8> buttonColor_{};
    QLabel* brightnessLabel_ = nullptr;
    QSlider* sliderBrightness_ = nullptr;
    std::vector<ZTColorButton*> colorButtonList_;
    bool isPolingSuspend_ = false;
};

}  // namespace kalvero::q2
