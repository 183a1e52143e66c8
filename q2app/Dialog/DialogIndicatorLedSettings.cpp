/*
 * Lets the user try colours and brightness live on the connected keyboard, then keep or undo them.
 * A colour press runs through mouseDownButtonView and pushColorButton to sendColor, and a slider
 * move through sliderValueChanged to sendBrightness. The tried colour stays in the dialog until
 * OK, while the tried brightness is written into the keyboard object at once. OK therefore sends
 * nothing and only records, and Cancel sends back the values the constructor saved. The handlers
 * look the keyboard up anew, because it may have gone since the dialog opened.
 */
#include "q2app/Dialog/DialogIndicatorLedSettings.h"

#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <chrono>
#include <memory>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTSlider.h"
#include "platform/core/Clock.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Controls/ZTButtonView.h"
#include "q2app/Device/KeyboardEntry.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {
namespace {

constexpr int kIndicatorLedWidth = 520;
constexpr int kIndicatorLedHeight = 300;
constexpr int kButtonSize = 56;
// The highest slider position, and also the number the level is subtracted from to get a position
// and back.
constexpr int kSliderMax = 2;
constexpr double kSelectDelay = 0.1;

// One colour button: what it shows and what the keyboard receives are separate, because Off and
// White use their own colours on screen.
struct ColorChoice {
    const char* titleKey;
    platform::Color buttonColor;
    platform::Color colorSent;
};

// The order matches colorButtons, so one index serves both arrays. Off must stay first, since
// mouseDownButtonView falls back to index 0.
const std::array<ColorChoice, 8> kChoices = {{
    {"ColorOFF", AppParam::IndicatorButtonColorOff, AppParam::IndicatorColorOff},
    {"ColorRed", AppParam::IndicatorColorRed, AppParam::IndicatorColorRed},
    {"ColorGreen", AppParam::IndicatorColorGreen, AppParam::IndicatorColorGreen},
    {"ColorBlue", AppParam::IndicatorColorBlue, AppParam::IndicatorColorBlue},
    {"ColorMagenta", AppParam::IndicatorColorMagenta, AppParam::IndicatorColorMagenta},
    {"ColorYellow", AppParam::IndicatorColorYellow, AppParam::IndicatorColorYellow},
    {"ColorCyan", AppParam::IndicatorColorCyan, AppParam::IndicatorColorCyan},
    {"ColorWhite", AppParam::IndicatorButtonColorWhite, AppParam::IndicatorColorWhite},
}};

// Colours count as equal by their red, green and blue.
bool sameColour(const platform::Color& a, const platform::Color& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

platform::Color opaque(const platform::Color& c) {
    // sameColour ignores alpha, so fixing it at 1 here does not affect later comparisons.
    return platform::Color{c.red, c.green, c.blue, 1.0};
}

std::shared_ptr<KeyboardEntry> connectedKeyboard() {
    // Null both when no device is selected and when the selected one is not a keyboard.
    return std::dynamic_pointer_cast<KeyboardEntry>(AppParam::device());
}

int numberOf(LedBrightness brightness) {
    return static_cast<int>(rawValue(brightness));
}

void reportFailure() {
    // Location 0 stands for no selected device, so there would be nothing to mark as failed.
    if (AppParam::selectDeviceLocation != 0 && AppParam::mainController != nullptr) {
        AppParam::mainController->setRerirezedDeviceError(AppParam::selectDeviceLocation);
    }
}

void markChanged() {
    // The flag is set before the controller is told, so that the controller sees the new state.
    AppParam::keyboardSettingsChanged = true;
    if (AppParam::mainController != nullptr) {
        AppParam::mainController->updateKeyboardSettingsChanged();
    }
}

}  // namespace

DialogIndicatorLedSettings::DialogIndicatorLedSettings()
    : Q2Dialog(QSize(kIndicatorLedWidth, kIndicatorLedHeight), "IndicatorLedSettings") {
    // Two copies of the colour are taken: indicatorLedColor follows the presses, and
    // orgIndicatorLedColor stays fixed for Cancel. Without a keyboard they keep their initial
    // values.
    if (const auto keyboard = connectedKeyboard()) {
        indicatorLedColor = opaque(keyboard->indicatorLedColor);
        orgIndicatorLedColor = indicatorLedColor;
        orgLedBrightness = keyboard->ledBrightness;
    }
    buildLayout();
    // Set before the signal is connected, so that opening the dialog sends nothing to the
    // keyboard. A raw brightness of 2 gives position 0, and 1 gives position 1.
    brightnessSlider->setValue(kSliderMax - numberOf(orgLedBrightness));
    QObject::connect(brightnessSlider, &QSlider::valueChanged, this,
                     [this](int value) { sliderValueChanged(value); });
    QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(
                           platform::Clock::toReal(kSelectDelay)),
                       this, [this] {
                           // The buttons belong to the window, so they may be touched only while
                           // it exists. The timer is bound to this object and does not fire once
                           // the object is destroyed.
                           if (window() != nullptr) {
                               initSelectColorButton();
                           }
                       });
}

DialogIndicatorLedSettings::~DialogIndicatorLedSettings() = default;

void DialogIndicatorLedSettings::buildLayout() {
    const int width = kIndicatorLedWidth - 2 * kMargin;
    int y = kMargin + kTitleHeight + 10;
    defaultColorLabel = makeLabel(QRect(kMargin, y, width, 20), Theme::localized("DefaultColor"));
    y += 26;
    // Whole-number division: the pixels left over from eight equal steps stay free at the right
    // end.
    const int step = width / static_cast<int>(kChoices.size());
    for (std::size_t i = 0; i < kChoices.size(); ++i) {
        auto* button = platform::makeChild<ZTButtonView>(baseView);
        // The extra 18 pixels of height are added to the 56 of the button size.
        button->setGeometry(kMargin + static_cast<int>(i) * step, y, step, kButtonSize + 18);
        button->stringValue = Theme::localized(kChoices[i].titleKey);
        button->buttonColor = kChoices[i].buttonColor;
        button->buttonValue = false;
        button->delegate = this;
        colorButtons[i] = button;
    }
    y += kButtonSize + 30;

    brightnessLabel = makeLabel(QRect(kMargin, y, width, 20), Theme::localized("Brightness"));
    y += 28;
    constexpr int kPicture = 24;
    minImageView = platform::makeChild<QLabel>(baseView);
    minImageView->setGeometry(kMargin + 40, y, kPicture, kPicture);
    maxImageView = platform::makeChild<QLabel>(baseView);
    maxImageView->setGeometry(kIndicatorLedWidth - kMargin - 40 - kPicture, y, kPicture, kPicture);
    for (auto [view, name] : {std::pair{minImageView, "KV_Brightness_Min@2x"},
                              std::pair{maxImageView, "KV_Brightness_Max@2x"}}) {
        // A picture that cannot be found leaves its label empty, and the slider works without it.
        if (const auto picture = platform::ImageLibrary::themed(name, true)) {
            view->setPixmap(QPixmap::fromImage(*picture));
        }
    }
    auto* slider = platform::makeChild<ZTSlider>(baseView);
    brightnessSlider = slider;
    slider->setOrientation(Qt::Horizontal);
    // The positions run against the level: 0 is Level2, 2 is Level0.
    slider->setRange(0, kSliderMax);
    // Arrow keys and clicks beside the handle both move by one, so no level is skipped.
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setGeometry(kMargin + 40 + kPicture + 10, y, width - 2 * (40 + kPicture + 10),
                        kPicture);

    QObject::connect(okButton, &QAbstractButton::clicked, this, [this] { pushOK(); });
    QObject::connect(cancelButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
}

void DialogIndicatorLedSettings::initSelectColorButton() {
    for (std::size_t i = 0; i < kChoices.size(); ++i) {
        // Compares with the colour sent, not the one drawn, because the keyboard's stored colour
        // is of the sent kind. A stored colour outside the table leaves all buttons unmarked. The
        // current indicatorLedColor is read, so a press made before the timer fires still ends
        // with the pressed button marked.
        if (sameColour(kChoices[i].colorSent, indicatorLedColor)) {
            colorButtons[i]->buttonValue = true;
            colorButtons[i]->update();
        }
    }
}

void DialogIndicatorLedSettings::resetColorButton() {
    for (ZTButtonView* button : colorButtons) {
        button->buttonValue = false;
        button->update();
    }
}

void DialogIndicatorLedSettings::mouseDownButtonView(ZTButtonView& view) {
    // A sender that is none of the eight counts as Off.
    std::size_t pressed = 0;
    for (std::size_t i = 0; i < colorButtons.size(); ++i) {
        if (colorButtons[i] == &view) {
            pressed = i;
        }
    }
    // Clearing all eight first keeps the choice exclusive.
    resetColorButton();
    colorButtons[pressed]->buttonValue = true;
    // The mark has already moved, and it stays on the pressed button even if sending fails. The
    // result is not needed here, as pushColorButton reports a failed send itself.
    pushColorButton(kChoices[pressed].colorSent);
}

AppError DialogIndicatorLedSettings::sendColor(KeyboardEntry& keyboard,
                                               const platform::Color& color) {
    // Waits before the command is issued, as sendBrightness does too, since presses and slider
    // moves can follow each other quickly.
    keyboard.hidWait();
    // The command takes a list of colours; the same one is passed four times.
    return keyboard.CMD_SetIndicatorLed(0, std::vector<platform::Color>(4, color), true);
}

AppError DialogIndicatorLedSettings::sendBrightness(KeyboardEntry& keyboard,
                                                    LedBrightness brightness) {
    keyboard.hidWait();
    return keyboard.CMD_SetBright(numberOf(brightness));
}

AppError DialogIndicatorLedSettings::pushColorButton(const platform::Color& newColor) {
    // Pressing the button that is already chosen causes no traffic.
    if (sameColour(newColor, indicatorLedColor)) {
        return AppError::NoError;
    }
    // Stored before sending, so pushCancel sees the difference and restores the old colour even if
    // this send fails or the keyboard is missing.
    indicatorLedColor = newColor;
    const auto keyboard = connectedKeyboard();
    if (!keyboard) {
        return AppError::BadDevice;
    }
    const AppError result = sendColor(*keyboard, newColor);
    if (result != AppError::NoError) {
        reportFailure();
    }
    return result;
}

void DialogIndicatorLedSettings::sliderValueChanged(int value) {
    // Turns the position back into a level: position 0 gives 2, position 2 gives 0. The clamp
    // keeps the raw value within 0 to 2.
    const auto brightness = fromRaw<LedBrightness>(kSliderMax - std::clamp(value, 0, kSliderMax));
    const auto keyboard = connectedKeyboard();
    // Equal levels are dropped, so a signal that brings no change sends no command.
    if (!brightness || !keyboard || *brightness == keyboard->ledBrightness) {
        return;
    }
    // The keyboard object itself holds the tried level, which is what pushOK and pushCancel
    // compare with orgLedBrightness.
    keyboard->ledBrightness = *brightness;
    if (sendBrightness(*keyboard, *brightness) != AppError::NoError) {
        reportFailure();
    }
}

void DialogIndicatorLedSettings::pushOK() {
    if (const auto keyboard = connectedKeyboard()) {
        // Compares with the colour at opening, so going from red to blue and back to red counts as
        // no change.
        if (!sameColour(indicatorLedColor, orgIndicatorLedColor)) {
            // The colour is already on the device; this brings the keyboard object in line with
            // it.
            keyboard->indicatorLedColor = opaque(indicatorLedColor);
            markChanged();
        }
        // The brightness is already stored in the keyboard object, so only the change has to be
        // announced. If the colour changed as well, markChanged simply runs a second time.
        if (keyboard->ledBrightness != orgLedBrightness) {
            markChanged();
        }
    }
    endModal(1);
}

void DialogIndicatorLedSettings::pushCancel() {
    const auto keyboard = connectedKeyboard();
    // Without a keyboard there is nothing to restore, and the dialog just closes with 0.
    if (keyboard && !sameColour(indicatorLedColor, orgIndicatorLedColor)) {
        indicatorLedColor = orgIndicatorLedColor;
        if (sendColor(*keyboard, indicatorLedColor) != AppError::NoError) {
            // The brightness stays as the user set it.
            reportFailure();
            // After a failed send the brightness is not tried on the same keyboard; the dialog
            // still has to end.
            endModal(0);
            return;
        }
    }
    // Reached when the colour was unchanged or restored successfully, so at most two commands are
    // sent, the colour first.
    if (keyboard && orgLedBrightness != keyboard->ledBrightness) {
        keyboard->ledBrightness = orgLedBrightness;
        if (sendBrightness(*keyboard, orgLedBrightness) != AppError::NoError) {
            reportFailure();
        }
    }
    endModal(0);
}

}  // namespace kalvero::q2
