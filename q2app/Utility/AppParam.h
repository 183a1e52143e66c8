#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CommonSource/Utility/WINDOWPLACEMENT.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "q2app/Utility/BoolStack.h"
#include "q2app/Utility/IMainController.h"
#include "q2app/Utility/Q2Enums.h"

namespace kalvero {
class DeviceProfile;
class IDeviceEntry;
}  // namespace kalvero

namespace kalvero::q2 {

// The older program's process-wide state. Every window, tab and dialog reads
// and writes these members directly, on the main thread only.
//
// Each variable member is listed once with its type and initial value, so the
// declarations and the test-only reset cannot disagree.
// clang-format off
#define KALVERO_Q2_APP_PARAM_MEMBERS(M)                                                      \
    /* settings kept in files */                                                             \
    M(AppLanguage, appLanguage, AppLanguage::Japanese)                                        \
    M(AppTheme, appTheme, AppTheme::Dark)                                                     \
    M(std::string, userName, std::string())                                                   \
    M(FunctionTab, functionTabSelect, FunctionTab::None)                                      \
    M(std::int32_t, selectDeviceLocation, 0)                                                  \
    M(DeviceType, selectDeviceType, DeviceType::Unknown)                                      \
    M(std::string, userProfileFilePath, std::string())                                        \
    M(std::string, firmwareFilePath, std::string())                                           \
    M(platform::Color, selectColor, kSystemRed)                                               \
    M(std::vector<platform::Color>, customColor, std::vector<platform::Color>(20, kClear))    \
    M(std::int64_t, customColorSelect, 0)                                                     \
    M(WINDOWPLACEMENT, windowPlacement, WINDOWPLACEMENT())                                    \
    /* defaults file */                                                                      \
    M(std::vector<std::string>, localizeList, std::vector<std::string>())                     \
    M(std::vector<platform::Color>, standerdColor, std::vector<platform::Color>(10, kClear))  \
    /* run-time state */                                                                     \
    M(std::vector<std::shared_ptr<DeviceProfile>>, targetProfileList,                         \
      std::vector<std::shared_ptr<DeviceProfile>>())                                          \
    M(IMainController*, mainController, nullptr)                                              \
    M(platform::Rect, mainFrame, platform::Rect())                                            \
    M(bool, keyboardSettingsChanged, false)                                                   \
    M(BoolStack, keyboardSettingsChangedStack, BoolStack())                                   \
    M(FunctionItem, functionApcSettingSelect, FunctionItem::None)                             \
    M(FunctionItem, functionLedSettingSelect, FunctionItem::None)                             \
    M(FunctionItem, functionMouseButtonSettingSelect, FunctionItem::None)                     \
    M(KeyDrawFrom, keyDrawMode, KeyDrawFrom::None)                                            \
    M(CropMode, appCropMode, CropMode::None)                                                  \
    M(KeyAnimation, appKeyAnimation, KeyAnimation::None)                                      \
    M(platform::Color, paintColor, kSystemBlack)
// clang-format on

#define KALVERO_Q2_APP_PARAM_DECLARE(type, name, initial) static inline type name{initial};

class AppParam {
  public:
    AppParam() = delete;

    using Color = platform::Color;
    static constexpr Color kSystemRed{1.0, 0.0, 0.0, 1.0};
    static constexpr Color kSystemBlack{0.0, 0.0, 0.0, 1.0};
    static constexpr Color kClear{0.0, 0.0, 0.0, 0.0};

    KALVERO_Q2_APP_PARAM_MEMBERS(KALVERO_Q2_APP_PARAM_DECLARE)

    // The device every window, tab and dialog talks to: until the first
    // connection an empty keyboard entry. Defined with the device classes.
    static std::shared_ptr<IDeviceEntry> device();
    // Replaces it; none puts a fresh empty keyboard entry in.
    static void setDevice(std::shared_ptr<IDeviceEntry> entry);

    // Key-code translation of the mouse's custom keys: a Mac virtual key code
    // (or one of the codes of Q2KeyCodes.h) to the modifier bit or key the
    // mouse takes. KeyCodeUsDict holds the same pairs as KeyCodeDict.
    static const std::map<std::int64_t, CustomKeyModifier>& ModifierDict();
    static const std::map<std::int64_t, CustomKeyCode>& KeyCodeDict();
    static const std::map<std::int64_t, CustomKeyCode>& KeyCodeUsDict();

    // A tab initialising its controls from the device may run the paths of a
    // user's change: `initialise` runs with keyboardSettingsChanged saved on
    // the stack, which gets it back afterwards; the main window then shows it
    // again.
    template <typename Initialise>
    static void keepingSettingsChanged(Initialise&& initialise) {
        keyboardSettingsChangedStack.push(keyboardSettingsChanged);
        initialise();
        keyboardSettingsChanged = keyboardSettingsChangedStack.pop().value_or(false);
        if (mainController) {
            mainController->updateKeyboardSettingsChanged();
        }
    }

    // Restores every member to its initial value; for tests only.
    static void resetForTesting();

  private:
    static inline std::shared_ptr<IDeviceEntry> device_;

  public:
    // ---- Theme colours.
    static constexpr Color ColorButtonApcHigh = Color::fromBytes(0, 127, 255, 0.6);
    static constexpr Color ColorButtonApcMiddle = Color::fromBytes(0, 255, 0, 0.6);
    static constexpr Color ColorButtonApcLow = Color::fromBytes(255, 0, 0, 0.6);
    static constexpr Color ColorButtonKeyLock = Color::fromBytes(255, 0, 0, 0.6);
    static constexpr Color ColorButtonClear = Color::fromBytes(0, 0, 0, 0);
    static constexpr Color BackgroundColor = Color::grey(26, 1);
    static constexpr Color SubBackgroundColor = Color::grey(26, 0.9);
    static constexpr Color MessageBackgroundColor = Color::grey(0, 0.9);
    static constexpr Color OKButtonColor = Color::grey(102, 1);
    static constexpr Color OKButtonHighlightColor = Color::grey(92, 1);
    static constexpr Color CancelButtonColor = Color::grey(51, 1);
    static constexpr Color CancelButtonHighlightColor = Color::grey(41, 1);
    static constexpr Color SelectButtonColor = Color::grey(81, 1);
    static constexpr Color SelectButtonHighlightColor = Color::grey(71, 1);
    static constexpr Color ButtonEnableTitleColor = Color::grey(255, 1);
    static constexpr Color ButtonDisableTitleColor = Color::grey(128, 1);
    static constexpr Color TableViewHighlightColor = Color::grey(220, 1);
    static constexpr Color ButtonColorDark = Color::grey(60, 1);
    static constexpr Color ButtonColorLight = Color::grey(240, 1);
    static constexpr Color IndicatorColorOff = Color::fromBytes(0, 0, 0, 1);
    static constexpr Color IndicatorColorRed = Color::fromBytes(255, 0, 0, 1);
    static constexpr Color IndicatorColorGreen = Color::fromBytes(0, 255, 0, 1);
    static constexpr Color IndicatorColorBlue = Color::fromBytes(0, 0, 255, 1);
    static constexpr Color IndicatorColorMagenta = Color::fromBytes(255, 0, 255, 1);
    static constexpr Color IndicatorColorYellow = Color::fromBytes(255, 255, 0, 1);
    static constexpr Color IndicatorColorCyan = Color::fromBytes(0, 255, 255, 1);
    static constexpr Color IndicatorColorWhite = Color::fromBytes(255, 255, 255, 1);
    static constexpr Color IndicatorButtonColorOff = Color::grey(119, 1);
    static constexpr Color IndicatorButtonColorRed = Color::fromBytes(255, 0, 0, 1);
    static constexpr Color IndicatorButtonColorGreen = Color::fromBytes(0, 255, 0, 1);
    static constexpr Color IndicatorButtonColorBlue = Color::fromBytes(0, 0, 255, 1);
    static constexpr Color IndicatorButtonColorMagenta = Color::fromBytes(255, 0, 255, 1);
    static constexpr Color IndicatorButtonColorYellow = Color::fromBytes(255, 255, 0, 1);
    static constexpr Color IndicatorButtonColorCyan = Color::fromBytes(0, 255, 255, 1);
    static constexpr Color IndicatorButtonColorWhite = Color::grey(240, 1);
};

}  // namespace kalvero::q2
