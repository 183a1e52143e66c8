#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CommonSource/Device/DeviceEntryBridge.h"
#include "CommonSource/Device/KalveroKeyboard.h"
#include "CommonSource/Device/KeytopEntryQ3.h"
#include "CommonSource/Device/Q3MemoryMap.h"
#include "CommonSource/Utility/AppEnums.h"
#include "CommonSource/Utility/KeyboardEnums.h"
#include "CommonSource/Utility/MacroParam.h"
#include "CommonSource/Utility/Q3_ApcUserCustomParam.h"
#include "CommonSource/Utility/Q3_KeyStatus.h"
#include "CommonSource/Utility/Q3_ShortcutKeyParam.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

namespace kalvero {

// The connected keyboard of the newer series: its definition (name, keys,
// display options), the attributes its model number encodes, the features its
// firmware reports, and the mirror of its memory map, which the typed
// operations below change and write back page by page.
class KeyboardEntryQ3 : public DeviceEntryBridge<KalveroKeyboard> {
  public:
    using Color = platform::Color;

    KeyboardEntryQ3();

    // ---- identity, from the definition
    std::string profilePath;
    platform::Point offset;
    std::vector<KeytopEntryQ3> keytopList;
    std::string keyboardType;
    platform::Rect keytopFrame;
    platform::Rect caseFrame;
    bool supportAPC = false;
    bool supportRGBLED = false;
    bool supportIndicatorLedSettings = false;
    Color cropFrameColor{1, 1, 1, 1};
    double cropFrameWidth = 0;
    std::int64_t ledRainbowLoopTiming = 0;
    std::int64_t ledShootingStarLoopTiming = 0;
    bool statusEnable = false;

    // ---- settings mirrored from the keyboard
    FunctionItem apcFunction = FunctionItem::Separate;
    ApcLevel apcLevel = ApcLevel::None;
    FunctionItem ledFunction = FunctionItem::DemoMode;
    LedBrightness ledBrightness = LedBrightness::Level1;
    LedInterval ledShootingStarInterval = LedInterval::Level5;
    KeyLockFunction keyLockEnable = KeyLockFunction::Disable;
    KeyCodeChange deviceKeyCodeChange = KeyCodeChange::Disable;
    std::map<FunctionItem, ColorSelect> ledSelect;
    std::map<FunctionItem, Color> ledColor;
    Color indicatorLedColor;

    // ---- attributes decoded from the model number
    Q3_KeyboardRerirezType keyboardRerirezType = Q3_KeyboardRerirezType::Wired;
    Q3_KeyboardLanguagType keyboardLanguagType = Q3_KeyboardLanguagType::Japanese;
    Q3_KeyboardTargetType keyboardTargetType = Q3_KeyboardTargetType::Windows;
    Q3_KeyboardLayoutType keyboardLayoutType = Q3_KeyboardLayoutType::JPFull;
    Q3_KeyboardTenkeyType keyboardTenkeyType = Q3_KeyboardTenkeyType::Full;
    Q3_KeyboardColor keyboardKeytopColor = Q3_KeyboardColor::White;
    bool keyboardApcSupport = false;
    // Function-support flags: set by the load from the firmware's bits; read by
    // the conversions, also from the polling queue.
    std::atomic<bool> keyboardSupport_ApcUserCustom{false};
    std::atomic<bool> keyboardSupport_ShortcutKey{false};
    std::atomic<bool> keyboardSupport_Shortcut16{false};
    std::atomic<bool> keyboardSupport_Macro{false};
    std::atomic<bool> keyboardSupport_KillSwitchEdit{false};
    std::atomic<bool> keyboardSupport_3rdGenAPC{false};
    std::atomic<bool> keyboardSupport_3rdGenAPCdynamic{false};
    bool firmwareSupport_findDeviceOnly = false;
    Q3_KeyboardSeries keyboardSeries = Q3_KeyboardSeries::Q3;
    Q3_KeyboardColor keyboardCaseColor = Q3_KeyboardColor::White;

    // ---- definition and connection
    AppError loadProfile(const std::string& path) override;
    AppError open(std::int64_t location) override;
    AppError Q3_AnalyzeDeviceInfo();
    AppError loadDeviceParam() override;

    // ---- memory map
    std::uint16_t RefMemoryMapWord(Q3_MemorySurface surface, int page, int index) const;
    std::uint64_t RefMemoryMapDWord(Q3_MemorySurface surface, int page, int index) const;
    AppError RefMemoryMapAscii(Q3_MemorySurface surface, int page, std::string& text,
                               int length) const;
    AppError SetMemoryMapByte(Q3_MemorySurface surface, int page, int offset, int value);
    AppError SetMemoryMapWord(Q3_MemorySurface surface, int page, int index, int value);
    AppError SetMemoryMapAscii(Q3_MemorySurface surface, int page, const std::string& text,
                               int length);
    std::uint8_t RefMemoryMapByte(Q3_MemorySurface surface, int page, int offset) const;
    AppError _CMD_WriteWithUpdateROM(int page);
    AppError Q3_UpdateMemory(Q3_MemorySurface surface, int page);
    const Q3MemoryMap& memoryMap() const { return memoryMap_; }

    // ---- typed settings
    AppError Q3_GetInfo(Q3_FirmwareInfo item, std::string& text, bool reread);
    AppError Q3_SetInfo(Q3_FirmwareInfo item, const std::string& text);
    AppError Q3_GetSupportedFunctionInfo(std::vector<std::uint8_t>& bytes);
    ApcLevel apcKeyboardParamToAppLevel(int value, ApcLevel apcLevelDefault) const;
    int apcAppLevelToKeyboardParam(ApcLevel level) const;
    AppError Q3_ApplyApcLevel();
    AppError Q3_GetApcUserCustomSetting(int n, Q3_ApcUserCustomParam& apcUserCustomParam) const;
    AppError Q3_SetApcUserCustomSetting(int n, const Q3_ApcUserCustomParam& apcUserCustomParam);
    AppError Q3_ReadKeyStatus(int item, Q3_KeyStatus& status);
    AppError Q3_UpdateHeatmap(Q3_MemorySurface surface);
    AppError Q3_GetIndicatorLed(Color& colour, int& brightness) const;
    AppError Q3_SetIndicatorLed(const Color& colour, int brightness);
    AppError Q3_GetEcoModeCustom(Q3_EcoModeCustomLED& led, Q3_EcoModeCustomAction& action,
                                 int& duration) const;
    AppError Q3_GetSlotPairingStatus(std::vector<std::uint8_t>& bytes);
    AppError Q3_GetBatteryRemainIndex(std::uint8_t& level);
    AppError Q3_GetSlotLastRerirezed(int& slot);
    Color Q3_ColorToNSColor(Q3_KeyboardColor colour) const;
    Color Q3_APCTextColorToNSColor(Q3_KeyboardColor colour) const;

    // ---- keymaps, macros and shortcut keys. Keys are numbered 1 to 128;
    // macros 0 to 7 and shortcut keys 0 to 15. Each setter changes the working
    // copy and writes the pages it touched; nothing changes on bad arguments.
    AppError Q3_GetMacro(int index, MacroParam& macroParam) const;
    AppError Q3_SetMacro(int index, const MacroParam& macroParam);
    AppError Q3_GetMacroEnable(bool& enable) const;
    AppError Q3_SetMacroEnable(bool enable);
    AppError Q3_GetShortcutKeySettings(int keyIndex, Q3_ShortcutKeyParam& param) const;
    AppError Q3_SetShortcutKeySettings(int keyIndex, const Q3_ShortcutKeyParam& param);
    AppError Q3_GetKeymapCode(Q3_KeymapSide side, int keyNumber, std::uint16_t& code) const;
    AppError Q3_SetKeymapCode(Q3_KeymapSide side, int keyNumber, std::uint16_t code);
    AppError Q3_GetKeymapSurface(Q3_KeymapSurface& surface) const;
    // True when every page holding a key's own settings (its bytes in APC sets
    // 1 and 2 and its words in keymaps A and B; with third-generation APC also
    // sets 3 and 4 and keymaps C and D) was read by the last load. A change of
    // a key that is not is refused: writing its page would send zeros over the
    // keys the load never read.
    bool isKeyLoaded(int keyNumber) const;
    AppError Q3_SetKeymapSurface(Q3_KeymapSurface surface);

    // ---- IDeviceEntry
    DeviceType deviceType() const override { return DeviceType::Keyboard; }
    AppError close(bool connected) override;
    bool isEnable() const override { return !profilePath.empty(); }
    // Reads model number and firmware version of a location into the entry.
    AppError getDeviceInfo(std::int64_t location) override;

  private:
    // Reads one RAM item into the default RAM copy; the bytes come back too.
    AppError readRamItem(int item, std::vector<std::uint8_t>& bytes);
    // The first `count` bytes of a RAM item, zeros where the reply is shorter
    // or the read failed.
    AppError readRamPrefix(int item, std::vector<std::uint8_t>& bytes, std::size_t count);
    // Writes the pages in order; the first failure ends it.
    AppError writePages(std::initializer_list<int> pages);
    bool isPageSelected(int page) const;
    // The word index of a key in a keymap layer, or -1 for a key number
    // outside 1..128 or a side that is not a keymap layer.
    static int keymapIndex(Q3_KeymapSide side, int keyNumber);
    void decodeModelNumber(const std::string& model);
    void flippedKeytopFrame();

    Q3MemoryMap memoryMap_;
};

}  // namespace kalvero
