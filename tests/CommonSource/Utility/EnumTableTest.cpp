/*
 * Checks the lookups between an enumeration's cases, raw values and names. One template walks a
 * whole table in both directions, so a new case mainly means raising the count passed to it. A
 * second table of rows pins individual raw values, above all the ends of ranges and the gaps
 * inside them, because a table can be consistent with itself and still hold a wrong number. The
 * remaining tests sweep the key codes from 0 to 255 and check the two text conversions, which
 * treat letter case differently.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CommonSource/Utility/AppEnums.h"
#include "CommonSource/Utility/AppError.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/KeyboardEnums.h"
#include "CommonSource/Utility/MouseEnums.h"

namespace kalvero {
namespace {

// Every enumeration: each case converts to its raw value and name and back,
// and no two cases share a raw value or a name.
template <typename E>
void expectConsistent(std::size_t expectedCases) {
    // The expected count is written by hand in the caller, so adding or removing a case fails here
    // until that number is changed on purpose.
    EXPECT_EQ(caseCount<E>(), expectedCases);
    // The raw type comes from the enumeration, because it is not a number everywhere: AppTheme
    // uses text. A set drops duplicates, so its size shows afterwards whether two entries shared a
    // value.
    std::set<RawOf<E>> raws;
    std::set<std::string_view> names;
    for (const auto& entry : EnumTable<E>::entries) {
        // The lookups return optionals, and an empty optional never equals a value, so a missing
        // entry fails as a mismatch without being dereferenced. If two entries had the same raw
        // value but different cases, a lookup could give back just one of them and the other entry
        // would fail too.
        EXPECT_EQ(fromRaw<E>(entry.raw), entry.value) << entry.name;
        EXPECT_EQ(fromName<E>(entry.name), entry.value) << entry.name;
        EXPECT_EQ(toName(entry.value), entry.name);
        EXPECT_EQ(rawValue(entry.value), entry.raw);
        raws.insert(entry.raw);
        names.insert(entry.name);
    }
    // Both sets reach the full count only when no insert was dropped. With 5 cases and one
    // repeated raw value, the set would hold 4.
    EXPECT_EQ(raws.size(), expectedCases);
    EXPECT_EQ(names.size(), expectedCases);
    // An empty name must not match a case. The row test below relies on this, since it uses an
    // empty expected name to mean that no case exists.
    EXPECT_FALSE(fromName<E>("").has_value());
}

// The numbers count table entries, so placeholder cases such as None, Unknown or _count are
// included where a table lists them.
TEST(Enumerations, EveryTableIsConsistent) {
    expectConsistent<AppError>(21);
    expectConsistent<DeviceType>(3);
    expectConsistent<ApplicationType>(4);
    expectConsistent<FunctionTab>(11);
    // Includes the case with raw value -1. The values -1 to 76 make 78, and the row test below
    // checks both ends and that 77 is refused.
    expectConsistent<FunctionItem>(78);
    expectConsistent<KeyDrawFrom>(15);
    expectConsistent<CropMode>(5);
    expectConsistent<KeyAnimation>(5);
    expectConsistent<ProfileEntry>(6);
    expectConsistent<KeyResetSelect>(10);
    expectConsistent<AppKeyboardType>(11);
    expectConsistent<AppTheme>(2);
    expectConsistent<AppLanguage>(2);
    expectConsistent<KeyRefreshTimig>(2);
    expectConsistent<WapllPaperType>(2);
    expectConsistent<Q3_MemorySurface>(2);
    expectConsistent<Q3_KeymapSurface>(4);
    expectConsistent<Q3_KeymapSide>(10);
    expectConsistent<KeymapMode>(2);
    expectConsistent<KeymapSurface>(4);
    expectConsistent<KeymapSide>(2);
    expectConsistent<Q3_KeyboardSeries>(6);
    expectConsistent<Q3_KeyboardRerirezType>(3);
    expectConsistent<Q3_KeyboardLanguagType>(3);
    expectConsistent<Q3_KeyboardTargetType>(3);
    expectConsistent<Q3_KeyboardTenkeyType>(4);
    expectConsistent<Q3_KeyboardLayoutType>(12);
    expectConsistent<Q3_KeyboardColor>(8);
    expectConsistent<Q3_FirmwareInfo>(12);
    expectConsistent<Q3_EcoMode>(5);
    expectConsistent<Q3_EcoModeCustomLED>(2);
    expectConsistent<Q3_EcoModeCustomAction>(3);
    expectConsistent<Q3_SpacerSetting>(3);
    expectConsistent<ApcLevel>(24);
    expectConsistent<LedBrightness>(3);
    expectConsistent<LedInterval>(10);
    expectConsistent<ColorSelect>(5);
    expectConsistent<KeyLockFunction>(2);
    expectConsistent<KeytopLock>(2);
    expectConsistent<KeyCodeChange>(2);
    expectConsistent<KeytopEntryType>(3);
    expectConsistent<KeytopEntryDrawType>(4);
    expectConsistent<ButtonNo>(7);
    expectConsistent<Button12Change>(2);
    expectConsistent<ButtonAssignCode>(42);
    expectConsistent<LedColor>(8);
    expectConsistent<eLuminance>(3);
    expectConsistent<Indicator>(2);
    expectConsistent<Logo>(2);
    // The entry named _count, with raw value 4, is one of these five.
    expectConsistent<DpiSettingNo>(5);
    expectConsistent<DpiEnable>(2);
    expectConsistent<DpiValue>(2);
    expectConsistent<LoD>(2);
    expectConsistent<ReportDiscriptor>(3);
    expectConsistent<MProfileEntry>(5);
    expectConsistent<CustomKeyModifier>(8);
    // The same 118 follows from the sweep of key codes below: 9 single values, 96 from 4 to 99 and
    // 13 from 103 to 115. Change both tests together.
    expectConsistent<CustomKeyCode>(118);
    expectConsistent<AppParam::PreviewMode>(3);
}

// One row: an enumeration, a raw value, and the case name it converts to
// (empty for no case).
struct RawCase {
    // Printed when a row fails, because the function pointer does not tell which enumeration the
    // row was about.
    std::string label;
    // A plain function pointer lets rows for different enumerations stand in one array, since each
    // instance of nameOfRaw has the same signature.
    std::optional<std::string_view> (*convert)(std::int64_t);
    std::int64_t raw;
    std::string_view expected;
};

// Hides the enumeration type behind a common signature by going from raw value to case to name. It
// takes an integer, so AppTheme with its text values has a test of its own instead.
template <typename E>
std::optional<std::string_view> nameOfRaw(std::int64_t raw) {
    // The optional must be tested before it is dereferenced, as many rows ask for a raw value that
    // has no case.
    const auto value = fromRaw<E>(raw);
    return value ? std::optional(toName(*value)) : std::nullopt;
}

// Rows cluster around edges. AppError 20 is the last case and 21 must be refused; ApplicationType
// accepts -1 but not 0; KeyResetSelect refuses 3 yet accepts 256. Converting by a plain cast or a
// range check would pass some of these rows and fail others.
TEST(Enumerations, RawValuesConvertAsTheTablesGive) {
    const RawCase cases[] = {
        {"AppError 9", nameOfRaw<AppError>, 9, "DevceWrite"},
        {"AppError 20", nameOfRaw<AppError>, 20, "FolderNotExist"},
        {"AppError 21", nameOfRaw<AppError>, 21, ""},
        {"FunctionTab 5", nameOfRaw<FunctionTab>, 5, "MButtonSetting"},
        {"FunctionTab 9", nameOfRaw<FunctionTab>, 9, "MyKalvero"},
        {"FunctionTab 10", nameOfRaw<FunctionTab>, 10, "KeyMapping"},
        {"FunctionTab 11", nameOfRaw<FunctionTab>, 11, ""},
        {"ApplicationType 0", nameOfRaw<ApplicationType>, 0, ""},
        {"ApplicationType -1", nameOfRaw<ApplicationType>, -1, "Unknown"},
        {"DeviceType -1", nameOfRaw<DeviceType>, -1, "Unknown"},
        {"DeviceType 1", nameOfRaw<DeviceType>, 1, "Mouse"},
        {"DeviceType 2", nameOfRaw<DeviceType>, 2, ""},
        {"FunctionItem -1", nameOfRaw<FunctionItem>, -1, "Init"},
        {"FunctionItem 0", nameOfRaw<FunctionItem>, 0, "None"},
        {"FunctionItem 30", nameOfRaw<FunctionItem>, 30, "MainAccessorySubPrint"},
        {"FunctionItem 76", nameOfRaw<FunctionItem>, 76, "CustomKey"},
        {"FunctionItem 77", nameOfRaw<FunctionItem>, 77, ""},
        {"KeyResetSelect 3", nameOfRaw<KeyResetSelect>, 3, ""},
        {"KeyResetSelect 256", nameOfRaw<KeyResetSelect>, 256, "EcoMode"},
        {"KeyDrawFrom 14", nameOfRaw<KeyDrawFrom>, 14, "KeyMapping"},
        {"Q3_KeymapSide 146", nameOfRaw<Q3_KeymapSide>, 146, "C_Normal"},
        {"Q3_KeymapSide 65", nameOfRaw<Q3_KeymapSide>, 65, ""},
        {"Q3_KeymapSide 0", nameOfRaw<Q3_KeymapSide>, 0, ""},
        {"Q3_FirmwareInfo 40", nameOfRaw<Q3_FirmwareInfo>, 40, "DeviceName"},
        {"Q3_FirmwareInfo 4", nameOfRaw<Q3_FirmwareInfo>, 4, ""},
        {"Q3_FirmwareInfo 48", nameOfRaw<Q3_FirmwareInfo>, 48, ""},
        {"ColorSelect -1", nameOfRaw<ColorSelect>, -1, "None"},
        {"ColorSelect 4", nameOfRaw<ColorSelect>, 4, ""},
        {"Q3_EcoMode 4", nameOfRaw<Q3_EcoMode>, 4, "Disable"},
        {"Q3_EcoMode 5", nameOfRaw<Q3_EcoMode>, 5, ""},
        {"ApcLevel 23", nameOfRaw<ApcLevel>, 23, "User16"},
        {"ApcLevel 24", nameOfRaw<ApcLevel>, 24, ""},
        {"Q3_KeyboardLayoutType 11", nameOfRaw<Q3_KeyboardLayoutType>, 11, "USCompact"},
        {"CustomKeyCode 0x35", nameOfRaw<CustomKeyCode>, 0x35, "HanZen"},
        {"CustomKeyCode 0x87", nameOfRaw<CustomKeyCode>, 0x87, "Backslash"},
        {"CustomKeyCode 0x89", nameOfRaw<CustomKeyCode>, 0x89, "Oem5"},
        {"CustomKeyCode 0x31", nameOfRaw<CustomKeyCode>, 0x31, "Oem5_US"},
        {"CustomKeyCode 0x64", nameOfRaw<CustomKeyCode>, 0x64, ""},
        {"CustomKeyCode 69", nameOfRaw<CustomKeyCode>, 69, "F12"},
        {"CustomKeyCode 115", nameOfRaw<CustomKeyCode>, 115, "F24"},
        {"CustomKeyModifier 16", nameOfRaw<CustomKeyModifier>, 16, "RightCtrl"},
        {"CustomKeyModifier 3", nameOfRaw<CustomKeyModifier>, 3, ""},
        {"CustomKeyModifier 0", nameOfRaw<CustomKeyModifier>, 0, ""},
        {"ButtonAssignCode 0x0B", nameOfRaw<ButtonAssignCode>, 0x0B, "Func_DoubleClick"},
        {"ButtonAssignCode 0x17", nameOfRaw<ButtonAssignCode>, 0x17, "Muli_Mute"},
        {"ButtonAssignCode 0x2C", nameOfRaw<ButtonAssignCode>, 0x2C, "Macro_CustomKey"},
        {"ButtonAssignCode 0x31", nameOfRaw<ButtonAssignCode>, 0x31, "Macro_MacCopy"},
        {"ButtonAssignCode 0x3B", nameOfRaw<ButtonAssignCode>, 0x3B, "Macro_MacMoveForward2"},
        {"ButtonAssignCode 0x0C", nameOfRaw<ButtonAssignCode>, 0x0C, ""},
        {"ButtonAssignCode 0x30", nameOfRaw<ButtonAssignCode>, 0x30, ""},
        {"LoD 2", nameOfRaw<LoD>, 2, "LoD_2mm"},
        {"LoD 1", nameOfRaw<LoD>, 1, ""},
        {"ReportDiscriptor 8", nameOfRaw<ReportDiscriptor>, 8, "Fps_125Hz"},
        {"ReportDiscriptor 4", nameOfRaw<ReportDiscriptor>, 4, ""},
        {"DpiValue 119", nameOfRaw<DpiValue>, 119, "Setting_12000dpi"},
        {"DpiValue 1", nameOfRaw<DpiValue>, 1, ""},
        {"DpiSettingNo 4", nameOfRaw<DpiSettingNo>, 4, "_count"},
        {"ButtonNo -1", nameOfRaw<ButtonNo>, -1, "None"},
        {"ButtonNo 6", nameOfRaw<ButtonNo>, 6, ""},
        {"Indicator 0", nameOfRaw<Indicator>, 0, "Enable"},
        {"PreviewMode 2", nameOfRaw<AppParam::PreviewMode>, 2, "Heatmap"},
    };
    for (const RawCase& c : cases) {
        const auto name = c.convert(c.raw);
        // Empty stands for "no case", so the optional itself is checked here. Comparing it with an
        // empty text would fail, because an empty optional is not equal to an empty string.
        if (c.expected.empty()) {
            EXPECT_FALSE(name.has_value()) << c.label;
        } else {
            EXPECT_EQ(name, c.expected) << c.label;
        }
    }
}

// Tries each value that fits in a byte, so a code accepted by mistake is found as well as one that
// is missing. The row test can show just the codes it names.
TEST(Enumerations, CustomKeyCodeAcceptsExactlyTheListedUsages) {
    std::set<std::int64_t> accepted;
    for (std::int64_t usage = 0; usage < 256; ++usage) {
        if (fromRaw<CustomKeyCode>(usage)) {
            accepted.insert(usage);
        }
    }
    // The codes outside the two runs added below. As 99 and 103 are the inner ends of those runs,
    // 100 to 102 must be refused.
    std::set<std::int64_t> expected = {0, 133, 135, 136, 137, 138, 139, 144, 145};
    for (std::int64_t u = 4; u <= 99; ++u)
        expected.insert(u);
    for (std::int64_t u = 103; u <= 115; ++u)
        expected.insert(u);
    // Comparing whole sets makes a failure print both lists, so the differing codes can be read
    // from the message.
    EXPECT_EQ(accepted, expected);
}

// The raw value of a theme is its text and must match exactly, unlike the conversion in the next
// test.
TEST(Enumerations, ThemeTextIsCaseSensitive) {
    EXPECT_EQ(fromRaw<AppTheme>("Dark"), AppTheme::Dark);
    EXPECT_EQ(fromRaw<AppTheme>("Light"), AppTheme::Light);
    EXPECT_FALSE(fromRaw<AppTheme>("dark").has_value());
}

// This conversion returns ApcLevel::None for unknown text instead of an empty optional, so callers
// cannot detect bad input by testing for a missing value.
TEST(Enumerations, ApcLevelFromStringIgnoresLetterCaseOnly) {
    EXPECT_EQ(apcLevelFromString("uSeR07"), ApcLevel::User07);
    EXPECT_EQ(apcLevelFromString("HIGH"), ApcLevel::High);
    EXPECT_EQ(apcLevelFromString("level4"), ApcLevel::Level4);
    // Letter case is the one difference that is forgiven: the digits must be complete, so "user7"
    // is not "User07", and a leading space is not trimmed.
    EXPECT_EQ(apcLevelFromString("user7"), ApcLevel::None);
    EXPECT_EQ(apcLevelFromString(" low"), ApcLevel::None);
    EXPECT_EQ(apcLevelFromString(""), ApcLevel::None);
}

}  // namespace
}  // namespace kalvero
