/*
 * Keeps a program's shared settings and state as static members of a class that is never
 * instantiated, together with its fixed theme colours. One macro list feeds both the member
 * declarations here and the reset in the source file, so a new variable member takes one new line
 * in that list. Callers read and write these members directly, without a lock or a change
 * notification; each atomic member is atomic on its own, not together with its neighbours. The
 * connected device goes through a getter and a setter instead, and themed colours are picked at
 * call time from the current appTheme.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CommonSource/Utility/AppEnums.h"
#include "CommonSource/Utility/DrawPanelArea.h"
#include "CommonSource/Utility/IMainViewController.h"
#include "CommonSource/Utility/KeyboardEnums.h"
#include "CommonSource/Utility/MouseEnums.h"
#include "CommonSource/Utility/WINDOWPLACEMENT.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

namespace kalvero {

// Forward declarations are enough, because a shared_ptr to an incomplete type may be declared and
// held. This keeps the device model out of every file that includes this header; code that calls
// into an entry or a profile has to include its definition itself.
class DeviceProfile;
class IDeviceEntry;

// The process-wide parameter store: the state every part of a program reads
// and writes by name. Members the polling queue or the device queues read are
// atomic; the others belong to the main thread.
//
// Each variable member is listed once here with its type and initial value,
// so the declarations and the test-only reset cannot disagree.
// clang-format off
#define KALVERO_APP_PARAM_MEMBERS(M)                                                         \
    /* application, appearance and defaults */                                               \
    M(ApplicationType, applicationType, ApplicationType::Unknown)                             \
    M(AppLanguage, appLanguage, AppLanguage::Japanese)                                        \
    M(AppTheme, appTheme, AppTheme::Dark)                                                     \
    M(std::string, userName, std::string())                                                   \
    M(std::vector<std::string>, localizeList, std::vector<std::string>())                     \
    M(std::vector<platform::Color>, standerdColor, std::vector<platform::Color>(10))          \
    M(std::vector<platform::Color>, customColor, std::vector<platform::Color>(20))            \
    M(std::int64_t, customColorSelect, 0)                                                     \
    M(platform::Color, selectColor, kRed)                                                     \
    M(platform::Color, paintColor, kBlack)                                                    \
    /* selected device and main window */                                                    \
    M(std::int64_t, selectDeviceLocation, -1)                                                 \
    M(DeviceType, selectDeviceType, DeviceType::Unknown)                                      \
    M(std::string, savedDeviceName, std::string())                                            \
    M(bool, keyboardSettingsChanged, false)                                                   \
    M(WINDOWPLACEMENT, windowPlacement, WINDOWPLACEMENT())                                    \
    M(platform::Rect, mainFrame, platform::Rect())                                            \
    /* function panels and keyboard view */                                                  \
    M(std::atomic<FunctionTab>, functionTabSelect, FunctionTab::None)                         \
    M(FunctionItem, functionApcSettingSelect, FunctionItem::None)                             \
    M(FunctionItem, functionLedSettingSelect, FunctionItem::None)                             \
    M(std::int64_t, currentApcUser, 0)                                                        \
    M(std::atomic<std::int64_t>, kyboard_ScanStroke, -1)                                      \
    M(KeyDrawFrom, keyDrawMode, KeyDrawFrom::None)                                            \
    M(CropMode, appCropMode, CropMode::None)                                                  \
    M(KeyAnimation, appKeyAnimation, KeyAnimation::None)                                      \
    M(KeymapMode, keymapDispMode, KeymapMode::Remap)                                          \
    M(KeymapSurface, keymapDispSurface, KeymapSurface::A_Surface)                             \
    M(KeymapSide, keymapDispSide, KeymapSide::Normal)                                         \
    M(bool, keymapMultiPage, true)                                                            \
    M(std::vector<std::string>, KeyMappingOther, std::vector<std::string>())                  \
    M(WapllPaperType, KeyboardTopPanel, WapllPaperType::PanelColor)                           \
    M(bool, KeyboardTopPanelCustomSupport, false)                                             \
    M(platform::Color, KeyboardBackgroundColor, kRed)                                         \
    M(bool, KeyboardWallpaperSwitch, true)                                                    \
    M(platform::Rect, KeyboardWallpaperRect, platform::Rect())                                \
    M(std::atomic<KeyRefreshTimig>, KeyboardRefreshTiming, KeyRefreshTimig::Always)           \
    M(std::atomic<std::int64_t>, KeyboardRefreshRate, 1000)                                   \
    /* user pictures */                                                                      \
    M(std::string, appBackgroundImagePath, std::string())                                     \
    M(platform::Rect, appBackgroundImageRect, platform::Rect())                               \
    M(double, appBackgroundImageBlur, 0.0)                                                    \
    M(std::string, appPanelImagePath, std::string())                                          \
    M(platform::Rect, appPanelImageRect, platform::Rect())                                    \
    M(double, appPanelImageBlur, 0.0)                                                         \
    M(std::string, appUserImagePath, std::string())                                           \
    M(platform::Rect, appUserImageRect, platform::Rect())                                     \
    M(double, appUserImageBlur, 0.0)                                                          \
    /* the hub */                                                                            \
    M(bool, autoStart, false)                                                                 \
    /* preview, export, print and accessories */                                             \
    M(PreviewMode, previewMode, PreviewMode::None)                                            \
    M(bool, previewDrawKeyColor, false)                                                       \
    M(KeymapMode, previewDrawKeyMap, KeymapMode::Remap)                                       \
    M(KeymapSide, previewDrawKeyMapSide, KeymapSide::Normal)                                  \
    M(std::string, outputImagePath, std::string())                                            \
    M(std::string, outputPreviewCSVPath, std::string())                                       \
    M(std::string, printerName, std::string())                                                \
    M(double, printZoom, 2.0)                                                                 \
    M(double, printOffsetX, 0.0)                                                              \
    M(double, printOffsetY, 0.0)                                                              \
    M(bool, printKeyboardImageAll, false)                                                     \
    M(Q3_SpacerSetting, spacerSetting, Q3_SpacerSetting::None)                                \
    /* paths */                                                                              \
    M(std::string, userProfileFilePath, std::string())                                        \
    M(std::string, firmwareFilePath, std::string())                                           \
    /* main window and command settings */                                                   \
    M(std::atomic<IMainViewController*>, mainController, nullptr)                             \
    M(std::atomic<bool>, sendBuffTimeoutLoopFourceWait, false)                                \
    /* device definitions found by the last scan (main thread) */                             \
    M(std::vector<std::shared_ptr<DeviceProfile>>, targetProfileList,                         \
      std::vector<std::shared_ptr<DeviceProfile>>())

// clang-format on

#define KALVERO_APP_PARAM_DECLARE(type, name, initial) static inline type name{initial};

// Each listed member becomes an inline static variable, a single instance shared by all source
// files that include this header. Order inside the class matters: the type and the initializer of
// a static member see only names declared above them, so PreviewMode, kRed and kBlack have to
// stand before the member list.
class AppParam {
  public:
    // All state is static, so an object would carry nothing; deleting the constructor turns an
    // accidental instance into a compile error.
    AppParam() = delete;

    // Which preview is open; the keyboard view draws APC levels for Apc.
    enum class PreviewMode : std::int64_t { None = 0, Apc = 1, Heatmap = 2 };

    // Components here run from 0.0 to 1.0 in the order red, green, blue, alpha, unlike the
    // fromBytes calls below, which pass red, green and blue as 0 to 255 and only alpha as a
    // fraction. The member list starts both selectColor and KeyboardBackgroundColor from this
    // value, so changing it changes both.
    static constexpr platform::Color kRed{1.0, 0.0, 0.0, 1.0};
    // Starting value of paintColor; with alpha 1.0 it is opaque black, not an absent colour.
    static constexpr platform::Color kBlack{0.0, 0.0, 0.0, 1.0};

    // The in-process notification posted when the connected device is
    // unplugged; every open dialog observes it and closes.
    static constexpr std::string_view PLUGINOFF_CLOSE_DIALOG = "pluginOffClose";

    // For example, the KeyboardRefreshRate line expands to static inline std::atomic<std::int64_t>
    // KeyboardRefreshRate{1000}; and the reset later assigns the same 1000. Braces let one pattern
    // serve atomics, strings and enums, and they reject narrowing initial values. A type with a
    // comma outside parentheses, such as a std::map with two arguments, would be split into extra
    // macro arguments, so it needs an alias before it can be listed.
    KALVERO_APP_PARAM_MEMBERS(KALVERO_APP_PARAM_DECLARE)

    // The connected device, never empty: before the first connection and after
    // a disconnection an empty newer-series keyboard entry. The main thread
    // replaces it; the polling queue reads it. Defined with the device model.
    static std::shared_ptr<IDeviceEntry> device();
    // Replaces the connected device; none puts a fresh empty keyboard entry in.
    static void setDevice(std::shared_ptr<IDeviceEntry> entry);

    // System key codes of the eight modifier keys and their modifier bits.
    static const std::map<std::int64_t, CustomKeyModifier>& ModifierDict();

    // Keyboard picture name ("KEYBOARD_WIN_FULL_BLACK_BODY") to the path of
    // its picture, relative to the resource folder.
    static const std::map<std::string, std::string>& keyboardImageDictionary();
    // Panel picture name to the area of the body picture that a user panel
    // picture fills, where the keyboard has one.
    static const std::map<std::string, std::optional<DrawPanelArea>>& panelAreaDictionary();

    // Restores every member to its initial value; for tests only.
    static void resetForTesting();

    // ---- Theme colours. Pairs ending in Light/Dark are chosen by appTheme.
    using Color = platform::Color;

    // APC levels and the key-stroke meter.
    static constexpr Color ColorButtonClear = Color::fromBytes(0, 0, 0, 0);
    // Button levels 1 to 4 repeat the label colours below at half opacity, so what is drawn
    // beneath stays visible: level 1 is 0, 255, 255 in both sets, with alpha 0.5 here and 1 there.
    // Change both sets together to keep one hue per level.
    static constexpr Color ColorButtonApcLevel1 = Color::fromBytes(0, 255, 255, 0.5);
    static constexpr Color ColorButtonApcLevel2 = Color::fromBytes(103, 241, 0, 0.5);
    static constexpr Color ColorButtonApcLevel3 = Color::fromBytes(255, 222, 0, 0.5);
    static constexpr Color ColorButtonApcLevel4 = Color::fromBytes(237, 28, 36, 0.5);
    // The label for level 0 stays a visible grey, whereas the button set has no level 0 and offers
    // the fully transparent ColorButtonClear.
    static constexpr Color ColorLabelApcLevel0 = Color::fromBytes(103, 103, 103, 1);
    static constexpr Color ColorLabelApcLevel1 = Color::fromBytes(0, 255, 255, 1);
    static constexpr Color ColorLabelApcLevel2 = Color::fromBytes(103, 241, 0, 1);
    static constexpr Color ColorLabelApcLevel3 = Color::fromBytes(255, 222, 0, 1);
    static constexpr Color ColorLabelApcLevel4 = Color::fromBytes(237, 28, 36, 1);
    // The meter shares the label colours only from level 2 up. Levels 0 and 1 are two blues of its
    // own, so its level 1 (0, 191, 255) is not the cyan of APC level 1 (0, 255, 255).
    static constexpr Color KeyStrokeMeterLevel0 = Color::fromBytes(0, 48, 255, 1);
    static constexpr Color KeyStrokeMeterLevel1 = Color::fromBytes(0, 191, 255, 1);
    static constexpr Color KeyStrokeMeterLevel2 = Color::fromBytes(103, 241, 0, 1);
    static constexpr Color KeyStrokeMeterLevel3 = Color::fromBytes(255, 222, 0, 1);
    static constexpr Color KeyStrokeMeterLevel4 = Color::fromBytes(237, 28, 36, 1);
    // The same grey as ColorLabelApcLevel0, but at a fifth of the opacity, so an unlit segment
    // recedes into the background.
    static constexpr Color KeyStrokeMeterOff = Color::fromBytes(103, 103, 103, 0.2);
    static constexpr Color FontStrokeMeterOn = Color::fromBytes(255, 212, 0, 1);

    // Indicator LEDs.
    static constexpr Color IndicatorColorRed = Color::fromBytes(224, 32, 32, 1);
    // The coloured indicators are softened shades, not full-scale primaries; green is 109, 212, 0,
    // for instance. Only white uses 255 in all three channels.
    static constexpr Color IndicatorColorGreen = Color::fromBytes(109, 212, 0, 1);
    static constexpr Color IndicatorColorBlue = Color::fromBytes(0, 145, 255, 1);
    static constexpr Color IndicatorColorMagenta = Color::fromBytes(182, 32, 224, 1);
    static constexpr Color IndicatorColorYellow = Color::fromBytes(255, 237, 0, 1);
    static constexpr Color IndicatorColorCyan = Color::fromBytes(50, 197, 255, 1);
    static constexpr Color IndicatorColorWhite = Color::fromBytes(255, 255, 255, 1);
    static constexpr Color IndicatorButtonColorOff = Color::grey(119, 1);
    // Slightly below the full 255 of IndicatorColorWhite, so the two whites are not
    // interchangeable in a comparison.
    static constexpr Color IndicatorButtonColorWhite = Color::grey(240, 1);
    static constexpr Color IndicatorButtonBorderColor = Color::grey(125, 1);
    // Selection is shown by a darker border, 60 against the usual 125. Neither border has a
    // Light/Dark counterpart.
    static constexpr Color IndicatorButtonSelectBorderColor = Color::grey(60, 1);

    // Theme pairs.
    static constexpr Color ButtonColorLight = Color::grey(240, 1);
    static constexpr Color ButtonColorDark = Color::grey(60, 1);
    // The highlight moves away from the button's own grey by 32 steps in either theme: down from
    // 240 to 208 in light, up from 60 to 92 in dark. Keep the direction when changing a value, or
    // the highlight loses contrast with the title.
    static constexpr Color ButtonHighlightColorLight = Color::grey(208, 1);
    static constexpr Color ButtonHighlightColorDark = Color::grey(92, 1);
    // Hovering is meant as a weaker change than highlighting: 11 steps down from 240 in light and
    // 10 steps up from 60 in dark, compared with 32 for the highlight.
    static constexpr Color ButtonMouseOnColorLight = Color::grey(229, 1);
    static constexpr Color ButtonMouseOnColorDark = Color::grey(70, 1);
    static constexpr Color FontColorLight = Color::grey(20, 1);
    static constexpr Color FontColorDark = Color::grey(255, 1);
    // The two backgrounds do not keep the same order in both themes: the main one is darker than
    // BackgroundColor in light (250 against 255) but lighter in dark (50 against 20).
    static constexpr Color MainBackgroundColorLight = Color::grey(250, 1);
    static constexpr Color MainBackgroundColorDark = Color::grey(50, 1);
    static constexpr Color BackgroundColorLight = Color::grey(255, 1);
    static constexpr Color BackgroundColorDark = Color::grey(20, 1);
    // Follows the button rule of darker in light and lighter in dark: 255 to 240, and 20 to 40.
    static constexpr Color BackgroundColorHilightLight = Color::grey(240, 1);
    static constexpr Color BackgroundColorHilightDark = Color::grey(40, 1);
    // The button greys at 85 percent opacity, so a trace of what lies behind the preview head
    // shows through.
    static constexpr Color PreviewHeadColorLight = Color::grey(240, 0.85);
    static constexpr Color PreviewHeadColorDark = Color::grey(60, 0.85);
    static constexpr Color MessageBackgroundColorLight = Color::grey(255, 1);
    static constexpr Color MessageBackgroundColorDark = Color::grey(0, 1);
    static constexpr Color OKButtonHighlightColorLight = Color::grey(224, 1);
    static constexpr Color OKButtonHighlightColorDark = Color::grey(92, 1);
    // Against the button greys of 240 and 60, an enabled title differs by 180 steps in light and
    // 195 in dark.
    static constexpr Color ButtonEnableTitleColorLight = Color::grey(60, 1);
    static constexpr Color ButtonEnableTitleColorDark = Color::grey(255, 1);
    // A disabled title differs from the button by only 40 steps in light and 68 in dark, so it
    // looks faded but remains readable. Changing ButtonColorLight or ButtonColorDark shifts these
    // distances too.
    static constexpr Color ButtonDisableTitleColorLight = Color::grey(200, 1);
    static constexpr Color ButtonDisableTitleColorDark = Color::grey(128, 1);
    // The highlighted row is 40 steps darker than the table background in light and 30 steps
    // lighter in dark.
    static constexpr Color TableViewHighlightColorLight = Color::grey(200, 1);
    static constexpr Color TableViewHighlightColorDark = Color::grey(70, 1);
    static constexpr Color TableViewBackColorLight = Color::grey(240, 1);
    static constexpr Color TableViewBackColorDark = Color::grey(40, 1);
    static constexpr Color SeparatorColorLight = Color::grey(60, 1);
    static constexpr Color SeparatorColorDark = Color::grey(255, 1);
    static constexpr Color ShortCutEditColorLight = Color::grey(230, 1);
    static constexpr Color ShortCutEditColorDark = Color::grey(50, 1);
    // The light partner of this colour stands in the next group, with the hub's device cards;
    // change the two together.
    static constexpr Color DeviceListBackgroundHilightColorDark = Color::grey(77, 1);
    // The hub's device cards.
    static constexpr Color DeviceListBackgroundColorLight = Color::grey(240, 1);
    static constexpr Color DeviceListBackgroundColorDark = Color::grey(60, 1);
    // Cards get lighter when highlighted in both themes, 240 to 250 here and 60 to 77 in dark,
    // whereas buttons get darker in light.
    static constexpr Color DeviceListBackgroundHilightColorLight = Color::grey(250, 1);
    // The ordinary font greys at half opacity, which makes the model name secondary to text in
    // FontColorLight or FontColorDark.
    static constexpr Color FontModelNameLight = Color::grey(20, 0.5);
    static constexpr Color FontModelNameDark = Color::grey(255, 0.5);
    // In both themes this lies between the mouse-on and highlight greys of the ordinary buttons:
    // 229, 212, 208 in light and 70, 87, 92 in dark.
    static constexpr Color FwButtonHoverColorLight = Color::grey(212, 1);
    static constexpr Color FwButtonHoverColorDark = Color::grey(87, 1);

    // Colours used in both themes.
    static constexpr Color FontColorSelected = Color::fromBytes(255, 0, 0, 1);
    // The same red as APC level 4, held as a separate constant, so editing one does not change the
    // other.
    static constexpr Color FontColorCherryRed = Color::fromBytes(237, 28, 36, 1);
    static constexpr Color FontColorDarkGray1 = Color::grey(103, 1);
    static constexpr Color FontColorLightGray1 = Color::grey(215, 1);
    static constexpr Color FontColorWhite = Color::grey(255, 1);
    static constexpr Color FontColorDarkGray2 = Color::grey(80, 1);
    static constexpr Color FontColorLightGray2 = Color::grey(235, 1);
    static constexpr Color BackgroundColor = Color::grey(26, 1);
    // BackgroundColor at 90 percent opacity; keep the grey value equal in both if they are to
    // blend.
    static constexpr Color SubBackgroundColor = Color::grey(26, 0.9);
    static constexpr Color OKButtonColor = Color::grey(102, 1);
    // Unlike the themed button pairs, these fixed buttons always darken when highlighted, by 10
    // steps each: 102 to 92 for OK and 51 to 41 for Cancel.
    static constexpr Color OKButtonHighlightColor = Color::grey(92, 1);
    static constexpr Color CancelButtonColor = Color::grey(51, 1);
    static constexpr Color CancelButtonHighlightColor = Color::grey(41, 1);
    static constexpr Color MacroDelayText = Color::fromBytes(141, 179, 226, 1);

    // The member of a Light/Dark pair that the current theme picks.
    static const Color& themed(const Color& light, const Color& dark) {
        // Anything other than Dark yields the light colour. With the initial theme,
        // themed(ButtonColorLight, ButtonColorDark) gives grey 60. Both parameters have the same
        // type, so the compiler does not notice swapped arguments. The result refers to one of the
        // arguments: the constants above outlive any use, but a reference obtained from
        // temporaries must not be kept past the full expression. appTheme is not atomic, so call
        // this on the main thread, and call it again after a theme change.
        return appTheme == AppTheme::Dark ? dark : light;
    }
};

// The specialization stands outside the class because an explicit specialization of a
// namespace-level template has to be declared in an enclosing namespace, and the nested enum can
// only be named from here once the class is defined. Raw matches the enum's underlying type.
template <>
struct EnumTable<AppParam::PreviewMode> {
    using Raw = std::int64_t;
    // Each entry holds the case, its number and its text. The numbers are written again by hand,
    // so a new PreviewMode case needs a line here with the same value as in the enum.
    static constexpr EnumEntry<AppParam::PreviewMode, Raw> entries[] = {
        {AppParam::PreviewMode::None, 0, "None"},
        {AppParam::PreviewMode::Apc, 1, "Apc"},
        {AppParam::PreviewMode::Heatmap, 2, "Heatmap"}};
};

}  // namespace kalvero
