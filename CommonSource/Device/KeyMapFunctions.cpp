// The members of KeyMap that depend on the connected keyboard live with the
// device model: which vendor functions it offers and how codes are labelled.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/KeyMap.h"

namespace kalvero {
namespace {

using Series = Q3_KeyboardSeries;
using Rerirez = Q3_KeyboardRerirezType;

// What decides whether a vendor function is offered.
struct Traits {
    Series series;
    Rerirez rerirez;
    bool thirdGenApc;
    bool shortcutKeys;
    bool shortcut16;

    bool hybrid() const { return rerirez == Rerirez::Hybrid; }
    bool q4() const { return series == Series::Q4; }
    // Brightness by key: wired keyboards other than W1 and Y1, and the Q4.
    bool ledRule() const {
        // So a wired Q3 passes, a wired Y1 and a hybrid Q3 do not, and a Q4 passes whether wired
        // or hybrid.
        if (rerirez == Rerirez::Wired) {
            return series != Series::W1 && series != Series::Y1;
        }
        return q4();
    }
};

// What the lookups read of the connected keyboard. Anything but a newer
// keyboard reads as the empty entry that stands in while none is connected:
// a wired Q3 without features or definition.
struct Connected {
    Traits traits{Series::Q3, Rerirez::Wired, false, false, false};
    // When false, nameFor uses the US name and never looks at jis.
    bool definitionBound = false;
    bool jis = false;
};

// Takes a snapshot of the current device, so a lookup works from one set of values throughout. The
// cast gives null both for no device and for a device of another type, and the defaults of
// Connected then stand. The shared pointer keeps the entry alive while its fields are copied.
Connected connected() {
    Connected c;
    const auto keyboard = std::dynamic_pointer_cast<const KeyboardEntryQ3>(AppParam::device());
    if (keyboard) {
        c.traits =
            Traits{keyboard->keyboardSeries, keyboard->keyboardRerirezType,
                   keyboard->keyboardSupport_3rdGenAPC, keyboard->keyboardSupport_ShortcutKey,
                   keyboard->keyboardSupport_Shortcut16};
        c.definitionBound = keyboard->isEnable();
        c.jis = AppUtil::isJisKeyboardLayout(keyboard->productID(), keyboard->vendorID(),
                                             keyboard->keyboardLanguagType);
    }
    return c;
}

// One row of the vendor table: consecutive codes from `first`, one per label,
// offered together when `offered` holds.
struct VendorRow {
    std::uint16_t first;
    std::vector<std::string> labels;
    std::function<bool(const Traits&)> offered;
};

// The table is built on the first call and shared by later ones. A code may appear in two rows
// only if their conditions exclude each other, because usage2text takes the first match: 0x1023 is
// "APC1 Select" with thirdGenApc and "APC Custom1" without it. A row's labels must also stop
// before the next row's first code, as the two from 0x1018 stop before 0x101A.
const std::vector<VendorRow>& vendorRows() {
    // These local lambdas are copied into the std::function members, so the static rows don't
    // refer to anything that ends with this call.
    const auto always = [](const Traits&) { return true; };
    const auto thirdGen = [](const Traits& t) { return t.thirdGenApc; };
    const auto hybrid = [](const Traits& t) { return t.hybrid(); };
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
         [](const Traits& t) { return t.q4(); }},
        {0x1040, {"LED Brt"}, [](const Traits& t) { return t.ledRule(); }},
        {0x1043, {"LED Col"}, [](const Traits& t) { return t.ledRule() && !t.q4(); }},
        {0x1050, {"Stroke Clear"}, always},
        {0x1080, {"Slot1", "Slot2", "Slot3", "Slot4"}, hybrid},
        {0x1084, {"USB"}, hybrid},
        {0x1099, {"Pair Del"}, hybrid},
        {0x10A0, {"Pair Run"}, hybrid},
        {0x10A1, {"Pair Esc"}, [](const Traits& t) { return t.hybrid() && !t.q4(); }},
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

// Expands the offered rows into items, in table order. A label's place in its row decides its
// code: the four labels from 0x1014 get 0x1014 to 0x1017, so inserting one in the middle would
// renumber those after it.
std::vector<KeyMapItem> functionItemsOf(const Traits& traits) {
    std::vector<KeyMapItem> items;
    for (const VendorRow& row : vendorRows()) {
        if (!row.offered(traits)) {
            continue;
        }
        std::uint16_t code = row.first;
        for (const std::string& label : row.labels) {
            // The same label is passed for all four names, so vendor functions read alike
            // whichever name nameFor picks.
            items.emplace_back(KeyType::FUNCTION, code++, label, label, label, label);
        }
    }
    return items;
}

std::string nameFor(const Connected& keyboard, const KeyMapItem& item) {
    if (!keyboard.definitionBound) {
        return item.nameUS;
    }
    return keyboard.jis ? item.nameMacJP : item.nameMacUS;
}

// Two digits below 256, four from there on: 5 gives "05", 0x1050 gives "1050". Four digits and the
// terminator are the longest a 16-bit code needs, which fits the buffer.
std::string hexText(std::uint16_t usage) {
    char text[8];
    std::snprintf(text, sizeof text, usage < 256 ? "%02X" : "%04X", usage);
    return text;
}

}  // namespace

// Built anew on each call, so the list follows the keyboard connected at that moment.
std::vector<KeyMapItem> KeyMap::functionItems() {
    return functionItemsOf(connected().traits);
}

std::string KeyMap::keyButtonName(const KeyMapItem& item) {
    return nameFor(connected(), item);
}

// Looks the code up in the fixed table first, then among the vendor functions this keyboard
// offers, and falls back to hex digits. A vendor code the keyboard does not offer therefore shows
// as its number: 0x1084 is "USB" on a hybrid keyboard and "1084" on a wired one.
std::string KeyMap::usage2text(std::uint16_t usage) {
    // One snapshot serves the vendor list, the visibility test and the choice of name, so they
    // agree even if the device changes during the call.
    const Connected keyboard = connected();
    const auto named = [usage](const KeyMapItem& item) { return item.usage == usage; };
    const std::vector<KeyMapItem>& table = Items();
    auto found = std::find_if(table.begin(), table.end(), named);
    // Declared outside the branch because found may point into it until the return below.
    std::vector<KeyMapItem> functions;
    if (found == table.end()) {
        functions = functionItemsOf(keyboard.traits);
        found = std::find_if(functions.begin(), functions.end(), named);
        if (found == functions.end()) {
            return hexText(usage);
        }
    }
    const Rerirez rerirez = keyboard.traits.rerirez;
    // Items meant for the other connection type are shown as hex although the table names them.
    // Vendor functions have type FUNCTION and pass; their rows were already filtered by traits.
    const bool hidden = (rerirez == Rerirez::Hybrid && found->type == KeyType::WIRED) ||
                        (rerirez == Rerirez::Wired && found->type == KeyType::WIRELESS);
    return hidden ? hexText(usage) : nameFor(keyboard, *found);
}

}  // namespace kalvero
