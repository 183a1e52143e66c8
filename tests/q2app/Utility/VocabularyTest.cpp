/*
 * Pins down the numbers and names that the program's enumerations and key tables are built on. A
 * table of rows drives the enumeration checks: each row names an enumeration as text, lookUp turns
 * that text into a template argument, and nameOfRaw converts the number and tests the way back.
 * Separate tests cover the mapping to the shared error codes, the parsing of LED colour names, and
 * the agreement between the key code tables and the modifier table.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "q2app/Utility/AppParam.h"
#include "q2app/Utility/Q2Enums.h"
#include "q2app/Utility/Q2KeyCodes.h"

namespace kalvero::q2 {
namespace {

// One row per raw value worth checking: the case it converts to (or none)
// and, for a case, its name as the files store it.
struct EnumRow {
    const char* enumeration;
    std::int64_t raw;
    std::optional<std::string_view> name;  // none: no case carries the value
};

// Converts a raw value to its case name, and on the way checks that number and name both lead back
// to the same case. The returned view outlives the call, so toName has to hand out names that do
// too.
template <typename E>
std::optional<std::string_view> nameOfRaw(std::int64_t raw) {
    const auto value = fromRaw<E>(raw);
    if (!value) {
        return std::nullopt;
    }
    EXPECT_EQ(rawValue(*value), raw);
    // The right side holds a case here, so a name that fromName does not recognise fails as surely
    // as one that gives another case.
    EXPECT_EQ(fromName<E>(toName(*value)), value);
    return toName(*value);
}

// The template argument must be fixed at compile time while the row's enumeration is known only at
// run time, hence one branch for each. An enumeration new to the table needs its branch here as
// well.
std::optional<std::string_view> lookUp(std::string_view enumeration, std::int64_t raw) {
    if (enumeration == "AppError")
        return nameOfRaw<AppError>(raw);
    if (enumeration == "FunctionTab")
        return nameOfRaw<FunctionTab>(raw);
    if (enumeration == "FunctionItem")
        return nameOfRaw<FunctionItem>(raw);
    if (enumeration == "ApcLevel")
        return nameOfRaw<ApcLevel>(raw);
    if (enumeration == "ButtonAssignCode")
        return nameOfRaw<ButtonAssignCode>(raw);
    if (enumeration == "CropMode")
        return nameOfRaw<CropMode>(raw);
    if (enumeration == "KeyDrawFrom")
        return nameOfRaw<KeyDrawFrom>(raw);
    if (enumeration == "MouseMapSurface")
        return nameOfRaw<MouseMapSurface>(raw);
    if (enumeration == "DeviceParamPart")
        return nameOfRaw<DeviceParamPart>(raw);
    if (enumeration == "ReportDiscriptor")
        return nameOfRaw<ReportDiscriptor>(raw);
    if (enumeration == "DeviceType")
        return nameOfRaw<DeviceType>(raw);
    if (enumeration == "ButtonNo")
        return nameOfRaw<ButtonNo>(raw);
    if (enumeration == "ColorSelect")
        return nameOfRaw<ColorSelect>(raw);
    if (enumeration == "LoD")
        return nameOfRaw<LoD>(raw);
    if (enumeration == "CustomKeyCode")
        return nameOfRaw<CustomKeyCode>(raw);
    if (enumeration == "Indicator")
        return nameOfRaw<Indicator>(raw);
    if (enumeration == "Logo")
        return nameOfRaw<Logo>(raw);
    if (enumeration == "DpiEnable")
        return nameOfRaw<DpiEnable>(raw);
    if (enumeration == "KeyAnimation")
        return nameOfRaw<KeyAnimation>(raw);
    if (enumeration == "AppKeyboardType")
        return nameOfRaw<AppKeyboardType>(raw);
    // Without this failure a misspelt enumeration would pass in a row that expects no case, since
    // both sides would be nullopt.
    ADD_FAILURE() << "no such enumeration in the table: " << enumeration;
    return std::nullopt;
}

TEST(Q2Vocabulary, RawValuesConvertToTheirCasesAndNothingElse) {
    // Rows sit mostly at the ends of a range and in its holes. LoD shows why: 3 converts but 0, 1
    // and 4 do not, so a conversion that accepted every number from zero up to the last case would
    // fail here.
    const EnumRow rows[] = {
        {"AppError", 0, "NoError"},
        {"AppError", 9, "DevceWrite"},
        {"AppError", 20, "FolderNotExist"},
        {"AppError", 21, "Skipped"},
        {"AppError", 22, std::nullopt},
        {"FunctionTab", 0, "None"},
        {"FunctionTab", 8, "MOtherSetting"},
        {"FunctionTab", 9, std::nullopt},  // the newer program's tabs are not the older one's
        {"FunctionItem", -1, "Init"},
        {"FunctionItem", 23, "ManualInfo"},
        {"FunctionItem", 24, "Button1"},
        {"FunctionItem", 66, "Macro"},
        {"FunctionItem", 73, "Rate125Hz"},
        {"FunctionItem", 74, std::nullopt},
        {"ApcLevel", 0, "None"},
        {"ApcLevel", 3, "High"},
        {"ApcLevel", 4, std::nullopt},
        {"ButtonAssignCode", 12, std::nullopt},
        {"ButtonAssignCode", 32, std::nullopt},
        {"ButtonAssignCode", 48, std::nullopt},
        {"ButtonAssignCode", 64, std::nullopt},
        {"ButtonAssignCode", 69, std::nullopt},
        {"ButtonAssignCode", 44, "Macro_CustomKey"},
        {"ButtonAssignCode", 65, "Macro_MacroEditer1"},
        {"ButtonAssignCode", 68, "Macro_MacroEditer4"},
        {"CropMode", 3, "PushButton"},
        {"CropMode", 4, std::nullopt},
        {"KeyDrawFrom", 8, "SingleSpecify"},
        {"KeyDrawFrom", 9, std::nullopt},
        {"MouseMapSurface", 1, "B_Surface"},
        {"MouseMapSurface", 2, std::nullopt},
        {"DeviceParamPart", 0, "KeyLockStatus"},
        {"DeviceParamPart", 1, "KeyCodeChangeStatus"},
        {"ReportDiscriptor", 3, std::nullopt},
        {"ReportDiscriptor", 7, std::nullopt},
        {"ReportDiscriptor", 8, "Fps_125Hz"},
        {"DeviceType", -1, "Unknown"},
        {"DeviceType", 2, std::nullopt},
        {"ButtonNo", -1, "None"},
        {"ButtonNo", 5, "Button6"},
        {"ColorSelect", -1, "None"},
        {"LoD", 0, std::nullopt},
        {"LoD", 1, std::nullopt},
        {"LoD", 4, std::nullopt},
        {"LoD", 3, "LoD_3mm"},
        {"CustomKeyCode", 0, "Modifier"},
        {"CustomKeyCode", 1, std::nullopt},
        {"CustomKeyCode", 145, "Mac_Eisu"},
        {"CustomKeyCode", 146, std::nullopt},
        {"Indicator", 0, "Enable"},
        {"Logo", 0, "Enable"},
        {"DpiEnable", 1, "Disable"},
        {"KeyAnimation", 4, "KeyPsuh"},
        {"AppKeyboardType", 10, "KALVERO_Q2_MAC_US87"},
    };
    for (const EnumRow& row : rows) {
        // All rows share this one assertion, so the message has to say which row failed.
        EXPECT_EQ(lookUp(row.enumeration, row.raw), row.name) << row.enumeration << " " << row.raw;
    }
    // The counts catch cases added or dropped between the rows. FunctionItem runs from -1 to 73,
    // which is 75 values, so it has no hole; CustomKeyCode has 118 cases where 0 to 145 would
    // allow 146, so at least 28 numbers there stand for nothing.
    EXPECT_EQ(caseCount<FunctionItem>(), 75u);
    EXPECT_EQ(caseCount<ButtonAssignCode>(), 46u);
    EXPECT_EQ(caseCount<CustomKeyCode>(), 118u);
    EXPECT_EQ(eLuminance_count, 3);
}

TEST(Q2Vocabulary, SharedResultsKeepTheirCodesAndASkipIsNothingToDo) {
    for (std::int64_t code = 0; code <= 20; ++code) {
        // Dereferenced unchecked, so the shared enumeration must have a case for every code from 0
        // to 20.
        const auto shared = *fromRaw<kalvero::AppError>(code);
        EXPECT_EQ(rawValue(fromShared(shared)), code);
        EXPECT_EQ(toShared(fromShared(shared)), shared);
    }
    // Skipped is 21, just past the codes of the loop. It becomes the shared NoError, so a caller
    // that sees only the shared result takes a skip for success.
    EXPECT_EQ(toShared(AppError::Skipped), kalvero::AppError::NoError);
}

// Matching is case-sensitive, and text that matches no name gives Off, so a caller cannot tell an
// unknown name from a stored "Off".
TEST(Q2Vocabulary, LedColorFromStringMatchesNamesExactly) {
    EXPECT_EQ(ledColorFromString("Water"), LedColor::Water);
    EXPECT_EQ(ledColorFromString("Red"), LedColor::Red);
    EXPECT_EQ(ledColorFromString("red"), LedColor::Off);
    EXPECT_EQ(ledColorFromString(""), LedColor::Off);
    EXPECT_EQ(ledColorFromString("Off"), LedColor::Off);
}

TEST(Q2KeyCodes, TablesHoldTheSame124PairsAndLeaveGapsEmpty) {
    const auto& keys = AppParam::KeyCodeDict();
    EXPECT_EQ(keys.size(), 124u);
    // Equal as a whole, so the checks on keys below hold for the US table too.
    EXPECT_EQ(AppParam::KeyCodeUsDict(), keys);
    for (const std::int64_t missing :
         {10, 52, 63, 66, 68, 70, 72, 73, 74, 77, 108, 110, 112, 114, 127}) {
        EXPECT_FALSE(keys.contains(missing)) << missing;
    }
    for (const auto& [code, key] : keys) {
        EXPECT_NE(key, CustomKeyCode::Oem5_US) << code;
    }
    EXPECT_EQ(AppParam::ModifierDict().size(), 8u);
    // The key table marks a modifier key only as Modifier; which one it is comes from
    // ModifierDict. Code 54, for example, gives Modifier in the first and RCommand in the second,
    // so a modifier's code has to be in both.
    for (const auto& [code, modifier] : AppParam::ModifierDict()) {
        EXPECT_EQ(keys.at(code), CustomKeyCode::Modifier) << code;
    }
    EXPECT_EQ(AppParam::ModifierDict().at(54), CustomKeyModifier::RCommand);
    EXPECT_EQ(AppParam::ModifierDict().at(59), CustomKeyModifier::LeftCtrl);
    // A few pairs from each end of the table, the extra codes among them.
    EXPECT_EQ(keys.at(0), CustomKeyCode::A);
    EXPECT_EQ(keys.at(22), CustomKeyCode::D6);
    EXPECT_EQ(keys.at(57), CustomKeyCode::CapsLock);
    EXPECT_EQ(keys.at(126), CustomKeyCode::Up);
    EXPECT_EQ(keys.at(kVK_WinInsert), CustomKeyCode::Insert);
    EXPECT_EQ(keys.at(kVK_WinKana), CustomKeyCode::DbeHiragana);
    EXPECT_EQ(keys.at(kVK_WinMuhenkan), CustomKeyCode::ImeNonConvert);
    EXPECT_EQ(keys.at(kOrigin_F24), CustomKeyCode::F24);
}

}  // namespace
}  // namespace kalvero::q2
