#pragma once

#include <array>

#include "platform/core/Color.h"
#include "q2app/Controls/ZTButtonViewDelegate.h"
#include "q2app/Dialog/Q2Dialog.h"
#include "q2app/Utility/Q2Enums.h"

class QSlider;

namespace kalvero::q2 {

class KeyboardEntry;
class ZTButtonView;

// Sets the older keyboard's indicator colour (eight choices, Off included)
// and its LED brightness, each sent at once so that the keyboard shows it.
// OK keeps the choices and marks the settings changed when they differ from
// the opening ones; Cancel sends the opening values back; an unplug ends the
// dialog without restoring anything.
class DialogIndicatorLedSettings : public Q2Dialog, public ZTButtonViewDelegate {
  public:
    DialogIndicatorLedSettings();
    ~DialogIndicatorLedSettings() override;

    // Children of window(), valid while the window exists; the colour
    // buttons in the order Off, Red, Green, Blue, Magenta, Yellow, Cyan, White.
    QLabel* defaultColorLabel = nullptr;
    std::array<ZTButtonView*, 8> colorButtons{};
    QLabel* brightnessLabel = nullptr;
    QLabel* minImageView = nullptr;
    QSlider* brightnessSlider = nullptr;
    QLabel* maxImageView = nullptr;

    // The colour chosen (the last one sent) and the keyboard's opening values.
    platform::Color indicatorLedColor{0, 0, 0, 1};
    platform::Color orgIndicatorLedColor{0, 0, 0, 1};
    LedBrightness orgLedBrightness = LedBrightness::Level0;

    void pushOK();
    void pushCancel();
    void sliderValueChanged(int value);
    void mouseDownButtonView(ZTButtonView& view) override;
    AppError pushColorButton(const platform::Color& newColor);
    void resetColorButton();
    void initSelectColorButton();

  private:
    void buildLayout();
    AppError sendColor(KeyboardEntry& keyboard, const platform::Color& color);
    AppError sendBrightness(KeyboardEntry& keyboard, LedBrightness brightness);
};

}  // namespace kalvero::q2
