/*
 * Turns 16-bit key codes into the labels shown for the connected keyboard. The ordinary codes come
 * from one table, assembled group by group on first use and then kept; the vendor codes are
 * filtered from a row table on each call, against the traits ConnectedDevice reports at that
 * moment. Text lookup tries the ordinary table, then the vendor rows on offer, and falls back to
 * hexadecimal. The order of the add calls and of the vendor rows is the order callers see in the
 * lists.
 */
#include "CommonSource/Utility/KeyMap.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CommonSource/Utility/ConnectedDevice.h"
#include "CommonSource/Utility/KeyCodeConstants.h"

namespace kalvero {

namespace {

// The four labels of an entry: Windows JP, Windows US, Mac JP, Mac US.
struct Labels {
    // Filled by position in the helpers below and in the literal for Back Space, so reordering
    // these fields would silently swap labels.
    std::string jp;
    std::string us;
    std::string macJP;
    std::string macUS;
};

Labels all(const std::string& label) {
    return {label, label, label, label};
}

// Japanese-layout label and US-layout label, the same on Windows and Mac.
Labels jpUs(const std::string& jp, const std::string& us) {
    return {jp, us, jp, us};
}

// Windows label and Mac label, the same for both layouts.
Labels winMac(const std::string& win, const std::string& mac) {
    return {win, win, mac, mac};
}

// Collects entries strictly in call order and neither sorts nor checks for duplicate usages; a
// usage added twice would be found by its first entry.
class TableBuilder {
  public:
    void add(KeyType type, std::uint16_t usage, Labels labels,
             std::optional<std::int64_t> osKeyCode = std::nullopt, bool drawTop = false) {
        items_.emplace_back(type, usage, std::move(labels.jp), std::move(labels.us),
                            std::move(labels.macJP), std::move(labels.macUS), osKeyCode, drawTop);
    }

    void alpha(std::uint16_t usage, Labels labels, std::optional<std::int64_t> osKeyCode) {
        add(KeyType::ALPHANUM, usage, std::move(labels), osKeyCode);
    }

    // Consecutive usages labelled prefix + firstNumber, prefix + firstNumber + 1, ...
    template <std::size_t N>
    void numbered(KeyType type, std::uint16_t firstUsage, const std::string& prefix,
                  const std::array<std::optional<std::int64_t>, N>& osKeyCodes,
                  std::size_t firstNumber = 1) {
        // Usage and number advance together: first usage 0x0068 with first number 13 gives F13 at
        // 0x0068 and, at i = 11, F24 at 0x0073.
        for (std::size_t i = 0; i < N; ++i) {
            add(type, static_cast<std::uint16_t>(firstUsage + i),
                all(prefix + std::to_string(firstNumber + i)), osKeyCodes[i]);
        }
    }

    // Moves the list out, so call it once, after the last add.
    std::vector<KeyMapItem> take() { return std::move(items_); }

  private:
    std::vector<KeyMapItem> items_;
};

void addLettersAndDigits(TableBuilder& table) {
    // Indexed by letter, A to Z. Usages run alphabetically but macOS key codes do not, so the
    // codes have to be listed: B is index 1, usage 0x0005, key code 11.
    static constexpr std::array<std::int64_t, 26> letterCodes = {0,  11, 8,  2,  14, 3,  5,  4,  34,
                                                                 38, 40, 37, 46, 45, 31, 35, 12, 15,
                                                                 1,  17, 32, 9,  13, 7,  16, 6};
    for (std::size_t i = 0; i < letterCodes.size(); ++i) {
        table.add(KeyType::ALPHANUM, static_cast<std::uint16_t>(0x0004 + i),
                  all(std::string(1, static_cast<char>('A' + i))), letterCodes[i], true);
    }
    // Starts at "1" because usage 0x0027 for "0" comes after 0x0026 for "9". The key codes are out
    // of step too: "5" is 23 and "6" is 22. The count is spelled out because it cannot be deduced
    // from a braced list.
    table.numbered<9>(KeyType::ALPHANUM, 0x001E, "", {18, 19, 20, 21, 23, 22, 26, 28, 25});
    table.alpha(0x0027, all("0"), 29);
}

void addEditingAndPunctuation(TableBuilder& table) {
    table.alpha(0x0028, all("Enter"), 36);
    table.alpha(0x0029, all("Esc"), 53);
    // Only the Mac US label differs, which none of the two-label helpers can express.
    table.alpha(0x002A, {"Back Space", "Back Space", "Back Space", "Delete(BS)"}, 51);
    table.alpha(0x002B, all("Tab"), 48);
    table.alpha(0x002C, all("Space Bar"), 49);
    table.alpha(0x002D, all("-"), 27);
    table.alpha(0x002E, jpUs("^", "="), 24);
    table.alpha(0x002F, jpUs("@", "["), 33);
    table.alpha(0x0030, jpUs("[", "]"), 30);
    // This usage and the next share key code 42, so a key code alone does not identify one entry.
    table.alpha(0x0031, jpUs("Yen | US", "\\ |"), 42);
    table.alpha(0x0032, jpUs("]", "NonUS #"), 42);
    table.alpha(0x0033, all(";"), 41);
    table.alpha(0x0034, jpUs(":", "'"), 39);
    table.alpha(0x0035, jpUs("E/J", "`"), 50);
    table.alpha(0x0036, all(","), 43);
    table.alpha(0x0037, all("."), 47);
    table.alpha(0x0038, all("/"), 44);
    table.alpha(0x0039, all("Caps Lock"), 57);
}

// F13 to F24 follow F12 in the lists, ahead of Print Screen.
void addFunctionKeys(TableBuilder& table) {
    table.numbered<12>(KeyType::ALPHANUM, 0x003A, "F",
                       {122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111});
    // These usages lie beyond the navigation and keypad block, so the finished table is not in
    // ascending usage order and must be searched linearly.
    table.numbered<12>(
        KeyType::ALPHANUM, 0x0068, "F",
        {105, 107, 113, 106, 64, 79, 80, 90, kOrigin_F21, kOrigin_F22, kOrigin_F23, kOrigin_F24},
        13);
}

void addNavigationAndKeypad(TableBuilder& table) {
    table.alpha(0x0046, all("Print Scrn"), kVK_WinPrintScreen);
    table.alpha(0x0047, all("Scrol Lock"), kVK_WinScroll);
    table.alpha(0x0048, all("Pause"), kVK_WinPause);
    table.alpha(0x0049, all("Insert"), kVK_WinInsert);
    table.alpha(0x004A, all("Home"), 115);
    table.alpha(0x004B, all("Page Up"), 116);
    table.alpha(0x004C, all("Delete"), 117);
    table.alpha(0x004D, all("End"), 119);
    table.alpha(0x004E, all("Page Down"), 121);
    table.alpha(0x004F, all("Right Arrow"), 124);
    table.alpha(0x0050, all("Left Arrow"), 123);
    table.alpha(0x0051, all("Down Arrow"), 125);
    table.alpha(0x0052, all("Up Arrow"), 126);
    table.alpha(0x0053, winMac("Num Lock", "Clear"), 71);
    table.alpha(0x0054, all("KP /"), 75);
    table.alpha(0x0055, all("KP *"), 67);
    table.alpha(0x0056, all("KP -"), 78);
    table.alpha(0x0057, all("KP +"), 69);
    table.alpha(0x0058, all("KP Enter"), 76);
    // The key codes skip 90, which belongs to F20: "KP 7" is 89 and "KP 8" is 91.
    table.numbered<9>(KeyType::ALPHANUM, 0x0059, "KP ", {83, 84, 85, 86, 87, 88, 89, 91, 92});
    table.alpha(0x0062, all("KP 0"), 82);
    table.alpha(0x0063, all("KP ."), 65);
    // No macOS key code is recorded for this key, so the entry carries none.
    table.alpha(0x0064, all("NonUS \\"), std::nullopt);
    table.alpha(0x0065, all("App"), kVK_WinApp);
    // Usage 0x0066 has no entry, so usage2text() gives "66" for it.
    table.alpha(0x0067, all("KP ="), 81);
    table.alpha(0x0085, all("KP Comma"), 95);
}

void addInternationalKeys(TableBuilder& table) {
    table.alpha(0x0087, jpUs("\\ _", "Int1"), 94);
    table.alpha(0x0088, jpUs("Kana (Win)", "Int2"), kVK_WinKana);
    table.alpha(0x0089, jpUs("Yen | JP", "Int3"), 93);
    table.alpha(0x008A, jpUs("Henkan", "Int4"), kVK_WinHenkan);
    table.alpha(0x008B, jpUs("Muhenkan", "Int5"), kVK_WinMuhenkan);
    table.alpha(0x0090, jpUs("IMEon / kana(Mac)", "Lang1"), 104);
    table.alpha(0x0091, jpUs("IMEoff / eng(Mac)", "Lang2"), 102);
}

// Usages 0xE0 to 0xE7 match bits 0 to 7 of the modifier mask that modikey2usages() decodes; the
// two must stay in step. Where the systems name a key differently, each label puts its own
// system's name first.
void addModifiers(TableBuilder& table) {
    table.add(KeyType::MODIFIER, 0x00E0, all("L-Ctrl"), 59);
    table.add(KeyType::MODIFIER, 0x00E1, all("L-Shift"), 56);
    table.add(KeyType::MODIFIER, 0x00E2, winMac("L-Alt / L-Opt", "L-Opt / L-Alt"), 58);
    table.add(KeyType::MODIFIER, 0x00E3, winMac("L-Win / L-Cmd", "L-Cmd / L-Win"), 55);
    table.add(KeyType::MODIFIER, 0x00E4, all("R-Ctrl"), 62);
    table.add(KeyType::MODIFIER, 0x00E5, all("R-Shift"), 60);
    table.add(KeyType::MODIFIER, 0x00E6, winMac("R-Alt / R-Opt", "R-Opt / R-Alt"), 61);
    table.add(KeyType::MODIFIER, 0x00E7, winMac("R-Win / R-Cmd", "R-Cmd / R-Win"), 54);
}

void addMultimediaAndMacros(TableBuilder& table) {
    struct Consumer {
        std::uint16_t usage;
        const char* label;
    };
    // The digits after the leading C are the usage on the HID consumer page, for example 0x0E2 for
    // Mute. These entries get no macOS key code.
    static constexpr std::array<Consumer, 20> consumer = {{
        {0xC06F, "Bright +"},   {0xC070, "Bright -"},  {0xC0B5, "Next Track"},
        {0xC0B6, "Prev Track"}, {0xC0B7, "Stop"},      {0xC0B8, "Eject"},
        {0xC0CD, "Play Pause"}, {0xC0E2, "Mute"},      {0xC0E9, "Vol Up"},
        {0xC0EA, "Vol Down"},   {0xC183, "AL Player"}, {0xC18A, "AL Mail"},
        {0xC192, "AL Calc"},    {0xC194, "AL Brows"},  {0xC221, "AC Search"},
        {0xC223, "AC Home"},    {0xC224, "AC Back"},   {0xC225, "AC Forward"},
        {0xC227, "AC Refresh"}, {0xC22A, "AC Book"},
    }};
    for (const auto& entry : consumer) {
        table.add(KeyType::MULTI, entry.usage, all(entry.label));
    }
    // The empty braces leave all eight key codes unset; the labels run from M1 at 0x10C0 to M8 at
    // 0x10C7.
    table.numbered<8>(KeyType::MACRO, 0x10C0, "M", {});
}

std::vector<KeyMapItem> buildItems() {
    TableBuilder table;
    // Code 0 means that nothing is assigned. Having an entry makes it read as words rather than as
    // "00".
    table.add(KeyType::ALPHANUM, 0x0000, jpUs("Non(未割り当て)", "Non(Unallocated)"));
    addLettersAndDigits(table);
    addEditingAndPunctuation(table);
    addFunctionKeys(table);
    addNavigationAndKeypad(table);
    addInternationalKeys(table);
    addModifiers(table);
    addMultimediaAndMacros(table);
    return table.take();
}

// ---- The vendor functions and labels, which depend on the connected keyboard.

using Series = Q3_KeyboardSeries;
using Rerirez = Q3_KeyboardRerirezType;
using Traits = ConnectedDevice::Traits;

bool hybrid(const Traits& t) {
    return t.rerirez == Rerirez::Hybrid;
}

bool q4(const Traits& t) {
    return t.series == Series::Q4;
}

// Brightness by key: wired keyboards other than W1 and Y1, and the Q4.
bool ledRule(const Traits& t) {
    // A wired Q4 already passes here; the last line admits the Q4 on other connection types.
    if (t.rerirez == Rerirez::Wired) {
        return t.series != Series::W1 && t.series != Series::Y1;
    }
    return q4(t);
}

// One row of the vendor table: consecutive codes from `first`, one per label,
// offered together when `offered` holds.
struct VendorRow {
    std::uint16_t first;
    std::vector<std::string> labels;
    std::function<bool(const Traits&)> offered;
};

// Built once and shared. The conditions take the traits as an argument and capture nothing, so the
// rows stay valid when another keyboard is connected.
const std::vector<VendorRow>& vendorRows() {
    const auto always = [](const Traits&) { return true; };
    const auto thirdGen = [](const Traits& t) { return t.thirdGenApc; };
    // Two rows start at 0x1023, but their conditions are opposites, so a list never holds both
    // labels for one code. The momentary rows are split by map number: with shortcut16 alone, Map1
    // and Map2 are offered, while Map3 and Map4 also need thirdGenApc.
    static const std::vector<VendorRow> rows = {
        {0x1000, {"Fn"}, always},
        {0x1001, {"Save"}, always},
        {0x100A, {"Num Link"}, [](const Traits& t) { return t.series == Series::Y1; }},
        {0x1013, {"Keymap+"}, thirdGen},
        {0x1014,
         {"Keymap1 Select", "Keymap2 Select", "Keymap3 Select", "Keymap4 Select"},
         thirdGen},
        {0x1018,
         {"Map1_Momentary", "Map2_Momentary"},
         [](const Traits& t) { return t.shortcut16; }},
        {0x101A,
         {"Map3_Momentary", "Map4_Momentary"},
         [](const Traits& t) { return t.shortcut16 && t.thirdGenApc; }},
        {0x101C,
         {"Map1Fn_Momentary", "Map2Fn_Momentary"},
         [](const Traits& t) { return t.shortcut16; }},
        {0x101E,
         {"Map3Fn_Momentary", "Map4Fn_Momentary"},
         [](const Traits& t) { return t.shortcut16 && t.thirdGenApc; }},
        {0x1020, {"APC+"}, always},
        {0x1021, {"APC-"}, thirdGen},
        {0x1023, {"APC1 Select", "APC2 Select", "APC3 Select", "APC4 Select"}, thirdGen},
        {0x1023, {"APC Custom1", "APC Custom2"}, [](const Traits& t) { return !t.thirdGenApc; }},
        {0x1030,
         {"Mouse L-Click", "Mouse R-Click", "Mouse M-Click", "Mouse Back", "Mouse Fwrd",
          "Mouse Y-Up", "Mouse Y-Dn", "Mouse X-Up", "Mouse X-Dn", "Mouse Whl-Up", "Mouse Whl-Dn",
          "Mouse L-Tilt", "Mouse R-Tilt"},
         q4},
        {0x1040, {"LED Brt"}, ledRule},
        {0x1043, {"LED Col"}, [](const Traits& t) { return ledRule(t) && !q4(t); }},
        {0x1050, {"Stroke Clear"}, always},
        {0x1080, {"Slot1", "Slot2", "Slot3", "Slot4"}, hybrid},
        {0x1084, {"USB"}, hybrid},
        {0x1099, {"Pair Del"}, hybrid},
        {0x10A0, {"Pair Run"}, hybrid},
        {0x10A1, {"Pair Esc"}, [](const Traits& t) { return hybrid(t) && !q4(t); }},
        {0x10A2, {"Pair Chk"}, hybrid},
        {0x10B0, {"Eco"}, hybrid},
        {0x10B3, {"Batt Chk"}, hybrid},
        {0x10E0,
         {"Shortcut1", "Shortcut2", "Shortcut3", "Shortcut4", "Shortcut5", "Shortcut6", "Shortcut7",
          "Shortcut8"},
         [](const Traits& t) { return t.shortcutKeys; }},
        {0x10E8,
         {"Shortcut9", "Shortcut10", "Shortcut11", "Shortcut12", "Shortcut13", "Shortcut14",
          "Shortcut15", "Shortcut16"},
         [](const Traits& t) { return t.shortcutKeys && t.shortcut16; }},
    };
    return rows;
}

std::vector<KeyMapItem> functionItemsOf(const Traits& traits) {
    std::vector<KeyMapItem> items;
    for (const VendorRow& row : vendorRows()) {
        if (!row.offered(traits)) {
            continue;
        }
        // Codes count up from the row's first: 0x1080 yields Slot1 to Slot4 at 0x1080 to 0x1083,
        // directly before USB at 0x1084. A label added to a row must not run into the codes of
        // another row offered with it.
        std::uint16_t code = row.first;
        for (const std::string& label : row.labels) {
            // All four labels are the same, so a vendor function reads alike whichever label
            // nameFor() picks.
            items.emplace_back(KeyType::FUNCTION, code++, label, label, label, label);
        }
    }
    return items;
}

// The Windows JP label is not picked by any branch. Usage 0x002A reads "Back Space" with no
// definition bound or with JIS labels, and "Delete(BS)" on a bound keyboard without them.
std::string nameFor(const Traits& keyboard, const KeyMapItem& item) {
    if (!keyboard.definitionBound) {
        return item.nameUS;
    }
    return keyboard.jis ? item.nameMacJP : item.nameMacUS;
}

std::string hexText(std::uint16_t usage) {
    // Room for four hex digits and the terminator, the longest text a 16-bit value needs.
    char text[8];
    std::snprintf(text, sizeof text, usage < 256 ? "%02X" : "%04X", usage);
    return text;
}
}  // namespace

// Can be cached because no entry depends on the connected keyboard. Initialising a local static is
// thread-safe, so the first call may come from any thread.
const std::vector<KeyMapItem>& KeyMap::Items() {
    static const std::vector<KeyMapItem> items = buildItems();
    return items;
}

// Mask 0x12 has bits 1 and 4 set and yields 0xE4, then 0xE1: the right control comes before the
// left shift. Bits above 7 are ignored, and a zero mask gives an empty list.
std::vector<std::uint16_t> KeyMap::modikey2usages(std::int64_t mask) {
    // Bit n of the HID modifier byte is usage 0xE0 + n; the lists name the
    // controls first, then shifts, alts and GUI keys, left before right.
    static constexpr int kBitOrder[] = {0, 4, 1, 5, 2, 6, 3, 7};
    std::vector<std::uint16_t> usages;
    for (const int bit : kBitOrder) {
        if ((mask & (std::int64_t{1} << bit)) != 0) {
            usages.push_back(static_cast<std::uint16_t>(0x00E0 + bit));
        }
    }
    return usages;
}

std::vector<KeyMapItem> KeyMap::functionItems() {
    return functionItemsOf(ConnectedDevice::traits());
}

// Reads the traits on each call, so labels fetched one by one may differ in layout if the keyboard
// changes in between.
std::string KeyMap::keyButtonName(const KeyMapItem& item) {
    return nameFor(ConnectedDevice::traits(), item);
}

std::string KeyMap::usage2text(std::uint16_t usage) {
    // One snapshot serves the vendor filter, the connection check and the label, so a device
    // change during the call cannot mix two keyboards.
    const Traits keyboard = ConnectedDevice::traits();
    const auto named = [usage](const KeyMapItem& item) { return item.usage == usage; };
    const std::vector<KeyMapItem>& table = Items();
    auto found = std::find_if(table.begin(), table.end(), named);
    // Declared outside the branch because `found` may point into it and is still used in the
    // return statement.
    std::vector<KeyMapItem> functions;
    if (found == table.end()) {
        // Only rows the keyboard offers are searched, so 0x1080 reads "Slot1" on a hybrid keyboard
        // and "1080" on a wired one.
        functions = functionItemsOf(keyboard);
        found = std::find_if(functions.begin(), functions.end(), named);
        if (found == functions.end()) {
            return hexText(usage);
        }
    }
    // A hidden entry reads exactly like an unknown code, so the caller cannot tell them apart from
    // the text.
    const bool hidden = (keyboard.rerirez == Rerirez::Hybrid && found->type == KeyType::WIRED) ||
                        (keyboard.rerirez == Rerirez::Wired && found->type == KeyType::WIRELESS);
    return hidden ? hexText(usage) : nameFor(keyboard, *found);
}

}  // namespace kalvero
