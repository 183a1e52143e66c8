#include "q2app/XML/UserMProfile.h"

#include <array>
#include <optional>

#include "q2app/Device/MouseEntry.h"
#include "q2app/XML/UserProfileArchive.h"

namespace kalvero::q2 {
namespace {

constexpr int kMacroSlots = 4;

std::vector<UserMProfileFile::ButtonSetting> buttonsOf(const MouseEntry& mouse, int surface) {
    std::vector<UserMProfileFile::ButtonSetting> list;
    const auto& functions = mouse.buttonSettingList[static_cast<std::size_t>(surface)];
    for (std::size_t i = 0; i < functions.size(); ++i) {
        UserMProfileFile::ButtonSetting button;
        if (i < mouse.buttonList.size()) {
            button.name = mouse.buttonList[i].name;
            button.code = mouse.buttonList[i].code;
        }
        // A function the mouse reports but this program does not know is kept as none.
        button.data = fromRaw<ButtonAssignCode>(static_cast<RawOf<ButtonAssignCode>>(functions[i]))
                          .value_or(ButtonAssignCode::None);
        list.push_back(std::move(button));
    }
    return list;
}

// The list position is the slot the macro goes back to, so a slot that could
// not be read before a readable one keeps its place as an entry without
// words; unread slots after the last readable one are left out.
std::vector<UserMProfileFile::MacroParam> macrosOf(MouseEntry& mouse) {
    std::array<std::optional<UserMProfileFile::MacroParam>, kMacroSlots> slots;
    for (int slot = 0; slot < kMacroSlots; ++slot) {
        UserMProfileFile::MacroParam macro;
        if (mouse.CMD_GetMacroName(slot, macro.name) == AppError::NoError &&
            mouse.CMD_GetMacroArray(slot, macro.macroArray) == AppError::NoError) {
            slots[static_cast<std::size_t>(slot)] = std::move(macro);
        }
    }
    std::vector<UserMProfileFile::MacroParam> list;
    std::size_t kept = 0;
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        if (slots[slot]) {
            kept = slot + 1;
        }
    }
    for (std::size_t slot = 0; slot < kept; ++slot) {
        list.push_back(slots[slot].value_or(UserMProfileFile::MacroParam{}));
    }
    return list;
}

}  // namespace

UserMProfileFile UserMProfile::takeProfile(MouseEntry& mouse) {
    UserMProfileFile profile;
    profile.type = "User Profile(Mouse)";
    profile.buttonList = buttonsOf(mouse, 0);
    profile.buttonListB = buttonsOf(mouse, 1);
    profile.indicatorEnable = static_cast<std::int8_t>(rawValue(mouse.indicatorEnable));
    profile.logoEnable = static_cast<std::int8_t>(rawValue(mouse.logoEnable));
    profile.color = mouse.color;
    profile.luminance = mouse.luminace;
    for (std::size_t i = 0; i < mouse.dpiSettingEnable.size(); ++i) {
        UserMProfileFile::DpiSetting stage;
        stage.setting = fromRaw<DpiSettingNo>(static_cast<RawOf<DpiSettingNo>>(i))
                            .value_or(DpiSettingNo::Setting1);
        stage.enable = mouse.dpiSettingEnable[i];
        stage.value = mouse.dpiSettingValue[i];
        profile.dpiSettings.push_back(stage);
    }
    profile.dpiSelected = mouse.dpiSelected;
    profile.liftOffDistance = mouse.liftOffDistance;
    profile.customKeyList.assign(mouse.customKeyList[0].begin(), mouse.customKeyList[0].end());
    profile.customKeyListB.assign(mouse.customKeyList[1].begin(), mouse.customKeyList[1].end());
    profile.support_NewFunction = mouse.isSupportNewFunction();
    profile.mapSurface = mouse.mapSurface;
    profile.macroEnable = mouse.macroEnable;
    profile.colorIndicatorA = mouse.colorIndicatorA;
    profile.colorIndicatorB = mouse.colorIndicatorB;
    profile.ledIdleShiftTimeSec = mouse.ledIdleShiftTimeSec;
    profile.colorIdle = mouse.colorIdle;
    profile.macroParam = macrosOf(mouse);
    return profile;
}

AppError UserMProfile::Write(const std::string& filePath, const std::string& mouseType,
                             MouseEntry& mouse, const std::string& fileComment) {
    UserMProfileFile profile = takeProfile(mouse);
    profile.name = UserProfileArchive::profileName(filePath);
    profile.comment = fileComment;
    return UserProfileArchive::store(filePath, mouseType, profile);
}

AppError UserMProfile::Read(const std::string& filePath, const std::string& mouseType,
                            UserMProfileFile& profile) {
    return UserProfileArchive::load(filePath, mouseType, profile);
}

bool UserMProfile::contains(const std::string& filePath, const std::string& mouseType) {
    return UserProfileArchive::contains(filePath, mouseType);
}

}  // namespace kalvero::q2
