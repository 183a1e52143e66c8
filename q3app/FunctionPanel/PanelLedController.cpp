/*
 * Shows and changes the colour and brightness of the keyboard's indicator LED. There are two
 * forms: the full one with seven colour buttons and four levels, and the Q4 one with three levels
 * and no colours. initControler reads the device, picks the form and sets the controls without
 * sending anything. Button presses and slider moves both end in LedColor_Clicked, which compares
 * the controls with what the keyboard reports and writes when they differ. q4Form_ decides how
 * slider positions are read, so it has to be set before positions and percentages are converted.
 */
#include "q3app/FunctionPanel/PanelLedController.h"

#include <algorithm>
#include <array>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButtonView.h"
#include "CommonSource/Controls/ZTSlider.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/Logger.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"
#include "q3app/FunctionPanel/DashboardLayout.h"

namespace kalvero::q3 {

namespace {

// The swatch is what the button is painted with; pure is what is sent to the keyboard and compared
// with its answer. The two are separate so that the painted shade can differ from the stored
// colour.
struct LedColour {
    const char* labelKey;
    platform::Color swatch;
    platform::Color pure;
};

// In button order; the order is also the search order.
const std::array<LedColour, 7> kColours = {{
    {"ColorRed", AppParam::IndicatorColorRed, {1, 0, 0, 1}},
    {"ColorBlue", AppParam::IndicatorColorBlue, {0, 0, 1, 1}},
    {"ColorGreen", AppParam::IndicatorColorGreen, {0, 1, 0, 1}},
    {"ColorMagenta", AppParam::IndicatorColorMagenta, {1, 0, 1, 1}},
    {"ColorCyan", AppParam::IndicatorColorCyan, {0, 1, 1, 1}},
    {"ColorYellow", AppParam::IndicatorColorYellow, {1, 1, 0, 1}},
    {"ColorWhite", AppParam::IndicatorButtonColorWhite, {1, 1, 1, 1}},
}};

// Colour bits (red 4, green 2, blue 1) to the button index; 0 shows as Red.
constexpr std::array<int, 8> kIndexOfBits = {0, 1, 2, 4, 0, 3, 5, 6};

struct Level {
    const char* labelKey;
    int percent;
};
// The index is the slider position, so the table's length has to match the slider range set in
// layOutForm and the bounds in levelOf.
constexpr std::array<Level, 4> kFullLevels = {
    {{"LedOff", 0}, {"LedLow", 25}, {"LedMid", 50}, {"LedHigh", 75}}};
constexpr std::array<Level, 3> kQ4Levels = {{{"LedOff", 0}, {"LedLow", 50}, {"LedHigh", 100}}};

// Takes any percentage to the lowest level that covers it: in the full form 30 gives position 2,
// and anything above 50 gives 3. The percentages of the level tables map back to their own
// positions, so a stored level is shown where it was set.
int positionOfPercent(int percent, bool q4) {
    if (percent <= 0) {
        return 0;
    }
    if (q4) {
        return percent <= 50 ? 1 : 2;
    }
    return percent <= 25 ? 1 : percent <= 50 ? 2 : 3;
}

// A position outside the form's range counts as its highest level.
Level levelOf(int position, bool q4) {
    if (q4) {
        return position >= 0 && position < 3 ? kQ4Levels[static_cast<std::size_t>(position)]
                                             : kQ4Levels.back();
    }
    return position >= 0 && position < 4 ? kFullLevels[static_cast<std::size_t>(position)]
                                         : kFullLevels.back();
}

// The result lies between 0 and 7 and can index kIndexOfBits directly. Red 1, green 0, blue 1
// gives 4 + 1 = 5, and entry 5 is 3, the Magenta button. A component of 0.9 is cut to 0 and does
// not count.
int bitsOf(const platform::Color& colour) {
    // A component counts when its integral part is non-zero.
    return (static_cast<int>(colour.red) != 0 ? 4 : 0) |
           (static_cast<int>(colour.green) != 0 ? 2 : 0) |
           (static_cast<int>(colour.blue) != 0 ? 1 : 0);
}

// The comparison is exact and includes alpha, so a stored colour that is slightly off a pure one
// counts as different and is written anew.
bool sameColour(const platform::Color& a, const platform::Color& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// Fixed places of both forms, so that one form never inherits the other's.
constexpr int kColorTitleY = 46;
constexpr int kBrightnessTitleFullY = 188;
// The Q4 form hides the colour title and the buttons, and its brightness title moves up into their
// place.
constexpr int kBrightnessTitleQ4Y = kColorTitleY;
constexpr int kSwatchWidth = 60;
constexpr int kSwatchHeight = 26;
// A swatch 60 wide in a pitch of 80 leaves 10 on either side, while the caption below uses the
// full 80.
constexpr int kSwatchPitchX = 80;
constexpr int kSwatchPitchY = 54;

}  // namespace

PanelLedController::PanelLedController(QWidget* pane) : view_(DashboardLayout::view(pane)) {
    viewDidLoad();
}

PanelLedController::~PanelLedController() {
    DashboardLayout::deleteView(view_);
}

std::shared_ptr<KeyboardEntryQ3> PanelLedController::keyboard() const {
    return std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
}

void PanelLedController::viewDidLoad() {
    const int m = DashboardLayout::kMargin;
    ledSettingLed = DashboardLayout::title(view_);
    ledSettingColor =
        DashboardLayout::label(view_, QRect(m, kColorTitleY, DashboardLayout::kContentWidth, 22));
    groupColorView = platform::makeChild<QWidget>(view_.data());
    groupColorView->setGeometry(m, kColorTitleY + 28, DashboardLayout::kContentWidth,
                                2 * kSwatchPitchY);
    makeColorButtons();
    // The brightness widgets start without a place; layOutForm gives them one for the form in use.
    ledBrightness = DashboardLayout::label(view_, QRect());
    ledPercent = DashboardLayout::label(view_, QRect());
    ledPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ledBrightnessSlider = platform::makeChild<ZTSlider>(view_.data());
    ledBrightnessSlider->setOrientation(Qt::Horizontal);
    // With tracking off, valueChanged comes when a drag is released and not at each step of it, so
    // one drag leads to at most one write to the keyboard.
    ledBrightnessSlider->setTracking(false);
    ledBrightnessSlider->setRange(0, 3);
    ledBrightnessSlider->setPageStep(1);
    connect(ledBrightnessSlider, &QSlider::valueChanged, this,
            [this] { LedBrightnessSlider_ValueChanged(); });
    // All the widgets that layOutForm moves or hides must exist by now. The full form stands until
    // initControler has seen a keyboard.
    layOutForm(false);

    ledSettingLed->setStringValue(Theme::localized("LedSettingsLed"));
    ledSettingColor->setStringValue(Theme::localized("LedSettingsColor"));
    ledBrightness->setStringValue(Theme::localized("LedSettingsBrightness"));
    ledPercent->setStringValue(QString());
}

void PanelLedController::makeColorButtons() {
    ledButtonList.clear();
    for (std::size_t i = 0; i < kColours.size(); ++i) {
        // Four buttons to a row: button 5 falls in column 1 of row 1, with its swatch at x 80 + 10
        // = 90 and y 54.
        const int column = static_cast<int>(i % 4);
        const int row = static_cast<int>(i / 4);
        const QRect swatch(column * kSwatchPitchX + (kSwatchPitchX - kSwatchWidth) / 2,
                           row * kSwatchPitchY, kSwatchWidth, kSwatchHeight);
        auto* button = platform::makeChild<ZTButtonView>(groupColorView, swatch);
        button->buttonValue = false;
        button->stringValue = Theme::localized(kColours[i].labelKey);
        button->buttonColor = kColours[i].swatch;
        button->delegate = this;
        // The name under the swatch.
        auto* caption = DashboardLayout::label(
            groupColorView,
            QRect(column * kSwatchPitchX, row * kSwatchPitchY + kSwatchHeight + 2, kSwatchPitchX,
                  20),
            11);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        caption->setStringValue(button->stringValue);
        // The list keeps the order of kColours, so one index serves for the button and for its
        // colour.
        ledButtonList.push_back(button);
    }
    // These names depend on the order of kColours; moving an entry there means changing the
    // indices here too.
    buttonRedView = ledButtonList[0];
    buttonBlueView = ledButtonList[1];
    buttonGreenView = ledButtonList[2];
    buttonMagentaView = ledButtonList[3];
    buttonCyanView = ledButtonList[4];
    buttonYellowView = ledButtonList[5];
    buttonWhiteView = ledButtonList[6];
}

// Sets everything that differs between the two forms, so it can be called again when a keyboard of
// the other kind is connected.
void PanelLedController::layOutForm(bool q4) {
    const int m = DashboardLayout::kMargin;
    const int top = q4 ? kBrightnessTitleQ4Y : kBrightnessTitleFullY;
    ledBrightness->setGeometry(m, top, 160, 22);
    ledPercent->setGeometry(m + 160, top, DashboardLayout::kContentWidth - 160, 22);
    ledBrightnessSlider->setGeometry(m, top + 34, DashboardLayout::kContentWidth, 24);
    groupColorView->setVisible(!q4);
    ledSettingColor->setVisible(!q4);
    // Narrowing the range can pull the value from 3 down to 2, which emits valueChanged;
    // unblocked, that would run the slider's handler and could write to the keyboard.
    ledBrightnessSlider->blockSignals(true);
    ledBrightnessSlider->setRange(0, q4 ? 2 : 3);
    ledBrightnessSlider->blockSignals(false);
    q4Form_ = q4;
}

void PanelLedController::showLevelLabel(int position) {
    ledPercent->setStringValue(Theme::localized(levelOf(position, q4Form_).labelKey));
}

void PanelLedController::initControler() {
    const auto entry = keyboard();
    if (entry == nullptr) {
        return;
    }
    // A keyboard that is neither Wired nor of the Q4 series is not asked and is shown with these
    // values: Red, and 100 percent, which is the highest position in both forms.
    platform::Color colour{1, 0, 0, 1};
    int percent = 100;
    if ((entry->keyboardRerirezType == Q3_KeyboardRerirezType::Wired ||
         entry->keyboardSeries == Q3_KeyboardSeries::Q4) &&
        entry->Q3_GetIndicatorLed(colour, percent) != AppError::NoError) {
        KALVERO_LOG_INFO("Error: Q3_GetIndicatorLed");
    }
    // The form comes first, because the colour marking and the slider position below depend on
    // q4Form_.
    layOutForm(entry->keyboardSeries == Q3_KeyboardSeries::Q4);
    if (!q4Form_) {
        const int selected = kIndexOfBits[static_cast<std::size_t>(bitsOf(colour))];
        for (std::size_t i = 0; i < ledButtonList.size(); ++i) {
            ledButtonList[i]->buttonValue = static_cast<int>(i) == selected;
            ledButtonList[i]->update();
        }
    }
    // Showing what the keyboard holds must not count as a change by the user, so the handler is
    // kept from running. The level label is therefore set by hand afterwards.
    ledBrightnessSlider->blockSignals(true);
    ledBrightnessSlider->setValue(positionOfPercent(percent, q4Form_));
    ledBrightnessSlider->blockSignals(false);
    showLevelLabel(ledBrightnessSlider->value());
}

// Gives -1 for a widget that is not a colour button, such as the slider; callers rely on this to
// leave the colour alone.
int PanelLedController::indexOf(QWidget* button) const {
    const auto found = std::find(ledButtonList.begin(), ledButtonList.end(), button);
    return found == ledButtonList.end() ? -1 : static_cast<int>(found - ledButtonList.begin());
}

// Not a plain query: when no button is marked it marks the first one, Red, so the result can
// always index kColours.
int PanelLedController::GetLedColorIndex() {
    for (std::size_t i = 0; i < ledButtonList.size(); ++i) {
        if (ledButtonList[i]->buttonValue) {
            return static_cast<int>(i);
        }
    }
    resetColorButton();
    if (!ledButtonList.empty()) {
        ledButtonList.front()->buttonValue = true;
    }
    return 0;
}

void PanelLedController::resetColorButton() {
    for (ZTButtonView* button : ledButtonList) {
        button->buttonValue = false;
        // update() just schedules a repaint, so a caller that marks a button right after this call
        // still gets it painted as marked.
        button->update();
    }
}

void PanelLedController::mouseDownButtonView(QWidget* id) {
    resetColorButton();
    const int index = indexOf(id);
    // A widget that is not in the list marks the first button. The list is filled in the
    // constructor, so element 0 exists.
    ledButtonList[static_cast<std::size_t>(index < 0 ? 0 : index)]->buttonValue = true;
    LedColor_Clicked(id);
}

// Takes either a colour button or the slider; with the slider the marked colour stays and just the
// level may change. The result is that of the last device call, or NoError when there was no
// keyboard to ask.
AppError PanelLedController::LedColor_Clicked(QWidget* ledButton) {
    IMainViewController* window = AppParam::mainController;
    const auto entry = keyboard();
    // There is no return between this stop and the restart at the end, so polling resumes after a
    // failed call too.
    if (window != nullptr) {
        window->stopDevicePolling();
    }
    AppError result = AppError::NoError;
    if (entry != nullptr && !entry->profilePath.empty()) {
        const int index = indexOf(ledButton);
        if (index >= 0) {
            resetColorButton();
            ledButtonList[static_cast<std::size_t>(index)]->buttonValue = true;
        }
        const platform::Color selected =
            kColours[static_cast<std::size_t>(GetLedColorIndex())].pure;
        const int position = ledBrightnessSlider->value();
        showLevelLabel(position);
        platform::Color stored;
        int storedPercent = 0;
        // The keyboard is asked first, both to avoid a needless write and to have its colour for
        // the Q4 form. If the read fails, nothing is written and its error is returned.
        result = entry->Q3_GetIndicatorLed(stored, storedPercent);
        if (result == AppError::NoError) {
            const int percent = levelOf(position, q4Form_).percent;
            // Position 2 of the full form means 50 percent: with 50 and the same colour stored, no
            // write follows. The Q4 form has no colour choice, so the percentage alone decides.
            const bool unchanged =
                percent == storedPercent && (q4Form_ || sameColour(selected, stored));
            if (!unchanged) {
                // In the Q4 form the colour just read is sent back with the new percentage, so a
                // change of brightness does not alter it.
                result = entry->Q3_SetIndicatorLed(q4Form_ ? stored : selected, percent);
                if (result != AppError::NoError) {
                    KALVERO_LOG_INFO("Error: Q3_SetIndicatorLed");
                } else if (window != nullptr) {
                    window->setKeyboardSettingsChanged(true);
                }
            }
        }
    }
    if (window != nullptr) {
        window->startDevicePolling();
    }
    return result;
}

void PanelLedController::LedBrightnessSlider_ValueChanged() {
    const auto entry = keyboard();
    if (entry == nullptr || entry->profilePath.empty()) {
        return;
    }
    // The slider passes itself, which indexOf does not find, so the marked colour is kept and sent
    // with the new level.
    LedColor_Clicked(ledBrightnessSlider);
    if (IMainViewController* window = AppParam::mainController; window != nullptr) {
        window->setKeyboardSettingsChanged(true);
    }
}

}  // namespace kalvero::q3
