/*
 * Shows a mouse's LED colour, brightness and two on/off switches, and sends the whole group to the
 * device when one of them changes. A click or a slider release compares the wanted value with the
 * mouse model and sends a command if they differ. Colour and brightness changes then read the
 * settings back and redraw the controls from them; a one-second timer does the same read while the
 * tab is visible. Dragging the slider suspends that timer. The colour buttons' list is filled by
 * initSetting, so that must run before a click can be matched to its colour.
 */
#include "q2app/FunctionTab/FunctionMLedSettingController.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QWidget>
#include <algorithm>

#include "CommonSource/Controls/ZTColorButton.h"
#include "q2app/FunctionTab/MouseBodyImage.h"
#include "q2app/FunctionTab/MouseTabDevice.h"
#include "q2app/FunctionTab/MouseTabLook.h"
#include "q2app/Utility/AppParam.h"
#include "q2app/Utility/IMainViewControllerQ2.h"

namespace kalvero::q2 {

namespace {

constexpr int kHighestLevel = 2;  // eLuminance's count − 1
constexpr const char* kSwitchOn = "KV_RGB_ICON_Lock_Enable.png";
constexpr const char* kSwitchOff = "KV_RGB_ICON_Lock_Disable.png";

// The number serves both as the value sent to the mouse and as the colour's position in
// colorButtonList_.
int raw(LedColor colour) {
    return static_cast<int>(colour);
}

}  // namespace

FunctionMLedSettingController::FunctionMLedSettingController(QWidget* pictureParent)
    : FunctionTabController(pictureParent) {
    buildControls();
}

// Each appearance gets a new timer; assigning it destroys an earlier one, so two appearances in a
// row still leave a single poll running.
void FunctionMLedSettingController::viewWillAppear() {
    pollingTimer = std::make_unique<QTimer>();
    MouseTabLook::repeating(*pollingTimer, 1.0, [this] { polingDeviceTimer(); });
    pollingTimer->start();
}

void FunctionMLedSettingController::viewWillDisappear() {
    pollingTimer.reset();
    // Without this reset, a drag cut short by leaving the tab would keep polling suspended when
    // the tab is shown again.
    isPolingSuspend_ = false;
}

void FunctionMLedSettingController::buildControls() {
    QWidget* view = keyboardView();
    LEDIndicatorLogoLabel_ = MouseTabLook::label(view, QRect(20, 16, 300, 24));
    LEDIndicatorSwitch_ = MouseTabLook::imageButton(view, QRect(20, 48, 260, 32));
    LEDLogoSwitch_ = MouseTabLook::imageButton(view, QRect(20, 86, 260, 32));
    colorLabel_ = MouseTabLook::label(view, QRect(20, 140, 300, 24));
    for (std::size_t i = 0; i < buttonColor_.size(); ++i) {
        // Buttons are 40 pixels apart and 32 wide: the first starts at x = 20, the second at 60,
        // leaving a gap of 8.
        ZTColorButton* button = MouseTabLook::child<ZTColorButton>(
            view, QRect(20 + 40 * static_cast<int>(i), 172, 32, 32));
        buttonColor_[i] = button;
        connect(button, &QAbstractButton::clicked, this, [this, button] { pushColor(button); });
    }
    brightnessLabel_ = MouseTabLook::label(view, QRect(20, 226, 300, 24));
    sliderBrightness_ = MouseTabLook::slider(view, QRect(20, 258, 300, 24), kHighestLevel);
    // One page step moves one level; Qt's default of 10 would jump across the whole range.
    sliderBrightness_->setPageStep(1);
    sliderBrightness_->installEventFilter(this);
    IndicatorLabel_ = MouseTabLook::label(view, QRect(640, 240, 160, 20));
    LogoLabel_ = MouseTabLook::label(view, QRect(640, 420, 160, 20));
    // A checkable button flips its state before clicked is emitted, so pushSwitch reads the state
    // the user wants, not the old one.
    LEDIndicatorSwitch_->setCheckable(true);
    LEDLogoSwitch_->setCheckable(true);
    connect(LEDIndicatorSwitch_, &QPushButton::clicked, this, [this] { pushIndicator(); });
    connect(LEDLogoSwitch_, &QPushButton::clicked, this, [this] { pushLogo(); });
}

// ---- Sending.

AppError FunctionMLedSettingController::sendLedSettings(MouseEntry& mouse, LedColor colour,
                                                        eLuminance luminance, Change change) {
    // The switch states come from the model while colour and luminance come as arguments. A caller
    // changing a switch must therefore update the model first, and one changing colour or
    // luminance can wait for the result before storing it.
    const int indicator = static_cast<int>(rawValue(mouse.indicatorEnable));
    const int logo = static_cast<int>(rawValue(mouse.logoEnable));
    const int level = static_cast<int>(rawValue(luminance));
    AppError result;
    if (mouse.isSupportNewFunction()) {
        // The longer command carries separate indicator colours. A colour change overwrites both
        // with the new colour; a switch or luminance change resends the stored ones, which would
        // otherwise be lost to the main colour. The idle time and idle colour are passed on
        // unchanged in either case.
        const bool newColour = change == Change::Colour;
        result = mouse.CMD_SetLedSettingV130(raw(colour), level, indicator, logo,
                                             newColour ? raw(colour) : raw(mouse.colorIndicatorA),
                                             newColour ? raw(colour) : raw(mouse.colorIndicatorB),
                                             mouse.ledIdleShiftTimeSec, raw(mouse.colorIdle));
    } else {
        result = mouse.CMD_SetLedSettingV120(raw(colour), level, indicator, logo);
    }
    MouseTabDevice::commandDone(result);
    return result;
}

void FunctionMLedSettingController::pushIndicator() {
    pushSwitch(false);
}

void FunctionMLedSettingController::pushLogo() {
    pushSwitch(true);
}

void FunctionMLedSettingController::pushSwitch(bool logo) {
    const auto mouse = MouseTabDevice::openMouse();
    if (!mouse) {
        return;
    }
    QPushButton* control = logo ? LEDLogoSwitch_ : LEDIndicatorSwitch_;
    const bool on = control->isChecked();
    // Compares the button with the model: enabled and checked gives true == true, so nothing is
    // sent; enabled and unchecked gives true == false, so the new state goes out.
    const bool same = logo ? (mouse->logoEnable == Logo::Enable) == on
                           : (mouse->indicatorEnable == Indicator::Enable) == on;
    if (!same) {
        // The new state stays in the model even when the mouse refuses it.
        if (logo) {
            mouse->logoEnable = on ? Logo::Enable : Logo::Disable;
            updateLedLogoSetting(mouse->logoEnable);
        } else {
            mouse->indicatorEnable = on ? Indicator::Enable : Indicator::Disable;
            updateLedIndicatorSetting(mouse->indicatorEnable);
        }
        sendLedSettings(*mouse, mouse->color, mouse->luminace, Change::Switch);
    }
    changeMLedBodyImage();
}

void FunctionMLedSettingController::pushColor(ZTColorButton* sender) {
    const auto mouse = MouseTabDevice::openMouse();
    if (!mouse) {
        return;
    }
    const auto found = std::find(colorButtonList_.begin(), colorButtonList_.end(), sender);
    // The position in the list is the colour's value, so the third button gives value 2. A button
    // not in the list counts as White.
    const LedColor colour = found == colorButtonList_.end()
                                ? LedColor::White
                                : static_cast<LedColor>(found - colorButtonList_.begin());
    if (colour == mouse->color) {
        return;
    }
    // The model takes the colour only once the command succeeds. The read that follows runs either
    // way, so after a refusal the buttons are redrawn from the mouse's settings.
    if (sendLedSettings(*mouse, colour, mouse->luminace, Change::Colour) == AppError::NoError) {
        mouse->color = colour;
    }
    updateLedSettings();
}

void FunctionMLedSettingController::sliderReleased() {
    const auto mouse = MouseTabDevice::openMouse();
    if (mouse) {
        // The slider runs opposite to the raw level: position 2 gives level 0, position 0 gives
        // level 2. A number that is no eLuminance value yields nothing and is not sent.
        const auto level = fromRaw<eLuminance>(kHighestLevel - sliderBrightness_->value());
        if (level && *level != mouse->luminace) {
            if (sendLedSettings(*mouse, mouse->color, *level, Change::Luminance) ==
                AppError::NoError) {
                mouse->luminace = *level;
            }
            updateLedSettings();
        }
    }
    // Polling resumes on every path, including when no mouse is open or the level is unchanged.
    isPolingSuspend_ = false;
}

// ---- Showing the mouse.

void FunctionMLedSettingController::updateLedIndicatorSetting(Indicator indicatorSetting) {
    const bool on = indicatorSetting == Indicator::Enable;
    LEDIndicatorSwitch_->setChecked(on);
    MouseTabLook::setStateImage(LEDIndicatorSwitch_, on, MouseTabLook::localized("IndicatorLabel"),
                                kSwitchOn, kSwitchOff);
}

void FunctionMLedSettingController::updateLedLogoSetting(Logo logoSetting) {
    const bool on = logoSetting == Logo::Enable;
    LEDLogoSwitch_->setChecked(on);
    MouseTabLook::setStateImage(LEDLogoSwitch_, on, MouseTabLook::localized("LogoLabel"), kSwitchOn,
                                kSwitchOff);
}

void FunctionMLedSettingController::updateLedLuminanceSetting(int ledLuminance) {
    // A level outside the slider's range leaves the handle where it is. Within it the level is
    // mirrored as in sliderReleased, so level 2 puts the handle at 0; both places must use the
    // same formula.
    if (ledLuminance >= sliderBrightness_->minimum() &&
        ledLuminance <= sliderBrightness_->maximum()) {
        sliderBrightness_->setValue(kHighestLevel - ledLuminance);
    }
}

void FunctionMLedSettingController::updateLedSettings() {
    const auto mouse = MouseTabDevice::openMouse();
    // With no mouse or a failed read, the controls keep what they last showed.
    if (!mouse || MouseTabDevice::readSettings(*mouse) != AppError::NoError) {
        return;
    }
    updateLedIndicatorSetting(mouse->indicatorEnable);
    updateLedLogoSetting(mouse->logoEnable);
    for (std::size_t i = 0; i < colorButtonList_.size(); ++i) {
        const bool isDefault = static_cast<int>(i) == raw(mouse->color);
        // Repainting just the buttons whose mark changed spares the others a redraw at every poll.
        if (colorButtonList_[i]->isDefault != isDefault) {
            colorButtonList_[i]->isDefault = isDefault;
            colorButtonList_[i]->update();
        }
    }
    updateLedLuminanceSetting(static_cast<int>(rawValue(mouse->luminace)));
    changeMLedBodyImage();
}

void FunctionMLedSettingController::changeMLedBodyImage() {
    const auto mouse = MouseTabDevice::openMouse();
    auto* window = IMainViewControllerQ2::current();
    if (mouse && window) {
        window->metMLedTabBodyImage(mouse->color, mouse->indicatorEnable, mouse->logoEnable);
    }
}

void FunctionMLedSettingController::initDialogItem() {
    LEDIndicatorLogoLabel_->setText(MouseTabLook::localized("LedSettingLabel"));
    IndicatorLabel_->setText(MouseTabLook::localized("IndicatorLabel"));
    LogoLabel_->setText(MouseTabLook::localized("LogoLabel"));
    colorLabel_->setText(MouseTabLook::localized("ColorLabel"));
    brightnessLabel_->setText(MouseTabLook::localized("LuminanceLabel"));
    for (QPushButton* control : {LEDIndicatorSwitch_, LEDLogoSwitch_}) {
        MouseTabLook::setTextColour(control, MouseTabLook::kWhite);
    }
    LEDIndicatorSwitch_->setText(MouseTabLook::localized("IndicatorLabel"));
    LEDLogoSwitch_->setText(MouseTabLook::localized("LogoLabel"));
    for (std::size_t i = 0; i < buttonColor_.size(); ++i) {
        buttonColor_[i]->backgroundColor =
            MouseBodyImage::drawColor(static_cast<LedColor>(static_cast<int>(i)));
        buttonColor_[i]->highlightColor = buttonColor_[i]->backgroundColor;
        // initSetting can run repeatedly, so a button already listed is not added again; a
        // duplicate would break the match between position and colour value. Adding them in
        // buttonColor_ order establishes that match.
        if (std::find(colorButtonList_.begin(), colorButtonList_.end(), buttonColor_[i]) ==
            colorButtonList_.end()) {
            colorButtonList_.push_back(buttonColor_[i]);
        }
    }
    if (const auto mouse = MouseTabDevice::openMouse()) {
        // The two captions move to the margins of the entries named here; without a mouse or a
        // matching entry they stay where they were.
        for (const MButtonEntry& button : mouse->buttonList) {
            if (button.name == "Indicator") {
                MouseTabLook::placeBelowMargin(IndicatorLabel_, button.margin);
            } else if (button.name == "Logo") {
                MouseTabLook::placeBelowMargin(LogoLabel_, button.margin);
            }
        }
    }
}

void FunctionMLedSettingController::initSetting() {
    AppParam::keepingSettingsChanged([this] {
        AppParam::paintColor = AppParam::kClear;
        initDialogItem();
        const auto mouse = MouseTabDevice::openMouse();
        // Texts and button colours are already set by now, so the tab is labelled even with no
        // mouse connected.
        if (!mouse) {
            return;
        }
        mouse->loadDeviceStatus(DeviceParamPart::KeyCodeChangeStatus);
        // Both switches are drawn from the model before updateLedSettings, which returns without
        // touching them if its read fails.
        updateLedIndicatorSetting(mouse->indicatorEnable);
        updateLedLogoSetting(mouse->logoEnable);
        updateLedSettings();
    });
}

void FunctionMLedSettingController::polingDeviceTimer() {
    const auto mouse = MouseTabDevice::openMouse();
    // A poll during a drag would set the slider back to the stored level under the user's hand. A
    // skipped poll is not made up; the next tick tries again.
    if (isPolingSuspend_ || !mouse || mouse->isRunRerirezing()) {
        return;
    }
    updateLedSettings();
}

// Returning false passes the event on to the slider. A press suspends polling and still reaches
// the slider, while a release is handled by sliderReleased and goes no further.
bool FunctionMLedSettingController::eventFilter(QObject* watched, QEvent* event) {
    if (watched != sliderBrightness_) {
        return false;
    }
    switch (MouseTabLook::sliderButtonEvent(sliderBrightness_, event, this)) {
        case MouseTabLook::SliderButton::Down:
            if (MouseTabDevice::openMouse()) {
                isPolingSuspend_ = true;
            }
            return false;
        case MouseTabLook::SliderButton::Up:
            sliderReleased();
            return true;
        case MouseTabLook::SliderButton::None:
            return false;
    }
    return false;
}

}  // namespace kalvero::q2
