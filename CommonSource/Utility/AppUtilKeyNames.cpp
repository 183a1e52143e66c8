#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/KeyCodeConstants.h"
#include "platform/core/SystemLocale.h"

namespace kalvero::AppUtil {

namespace {

// Which of an entry's two labels applies: the first always, the first on a JIS
// keyboard, or the first when the user interface runs in Japanese.
enum class LabelChoice { Fixed, ByJisKeyboard, ByJapanese };

struct KeyLabel {
    std::int64_t code;
    std::string_view label;
    std::string_view otherLabel = {};
    LabelChoice choice = LabelChoice::Fixed;
};

constexpr auto Jis = LabelChoice::ByJisKeyboard;
constexpr auto Japanese = LabelChoice::ByJapanese;

constexpr KeyLabel kKeyLabels[] = {
    // Letters
    {0, "A"},
    {1, "S"},
    {2, "D"},
    {3, "F"},
    {4, "H"},
    {5, "G"},
    {6, "Z"},
    {7, "X"},
    {8, "C"},
    {9, "V"},
    {11, "B"},
    {12, "Q"},
    {13, "W"},
    {14, "E"},
    {15, "R"},
    {16, "Y"},
    {17, "T"},
    {31, "O"},
    {32, "U"},
    {34, "I"},
    {35, "P"},
    {37, "L"},
    {38, "J"},
    {40, "K"},
    {45, "N"},
    {46, "M"},
    // Digits
    {18, "1"},
    {19, "2"},
    {20, "3"},
    {21, "4"},
    {23, "5"},
    {22, "6"},
    {26, "7"},
    {28, "8"},
    {25, "9"},
    {29, "0"},
    // Punctuation whose label follows the keyboard's layout
    {24, "^", "=", Jis},
    {30, "[", "]", Jis},
    {33, "@", "[", Jis},
    {39, ":", "`", Jis},
    {42, "]", "¥", Jis},
    // Punctuation
    {27, "-"},
    {41, ";"},
    {43, ","},
    {44, "/"},
    {47, "."},
    {50, "`"},
    {93, "¥"},
    {94, "_"},
    // Editing keys
    {36, "Enter"},
    {48, "Tab"},
    {49, "Space"},
    {51, "Back Space"},
    {53, "Esc"},
    {57, "Caps Lock"},
    {71, "Clear"},
    {117, "Delete"},
    {115, "Home"},
    {119, "End"},
    {116, "Page Up"},
    {121, "Page Down"},
    {123, "Left"},
    {124, "Right"},
    {125, "Down"},
    {126, "Up"},
    // Modifiers
    {59, "L Ctrl"},
    {62, "R Ctrl"},
    {56, "L Shift"},
    {60, "R Shift"},
    {58, "L Option"},
    {61, "R Option"},
    {55, "L Command"},
    {54, "R Command"},
    // Keypad
    {82, "Num 0"},
    {83, "Num 1"},
    {84, "Num 2"},
    {85, "Num 3"},
    {86, "Num 4"},
    {87, "Num 5"},
    {88, "Num 6"},
    {89, "Num 7"},
    {91, "Num 8"},
    {92, "Num 9"},
    {65, "Num ."},
    {67, "Num *"},
    {69, "Num +"},
    {75, "Num /"},
    {76, "Num Enter"},
    {78, "Num -"},
    {81, "Num ="},
    {95, "Num ,"},
    // Function keys
    {122, "F1"},
    {120, "F2"},
    {99, "F3"},
    {118, "F4"},
    {96, "F5"},
    {97, "F6"},
    {98, "F7"},
    {100, "F8"},
    {101, "F9"},
    {109, "F10"},
    {103, "F11"},
    {111, "F12"},
    {105, "F13"},
    {107, "F14"},
    {113, "F15"},
    {106, "F16"},
    {64, "F17"},
    {79, "F18"},
    {80, "F19"},
    {90, "F20"},
    {kOrigin_F21, "F21"},
    {kOrigin_F22, "F22"},
    {kOrigin_F23, "F23"},
    {kOrigin_F24, "F24"},
    // Keys of Windows keyboards; Print Screen, Scroll Lock and Pause sit where a
    // Mac keyboard has F13 to F15.
    {kVK_WinPrintScreen, "F13"},
    {kVK_WinScroll, "F14"},
    {kVK_WinPause, "F15"},
    {kVK_WinInsert, "Insert"},
    {kVK_WinApp, "App"},
    // Input-method keys, named in Japanese for a Japanese user interface
    {102, "英数", "Eisu", Japanese},
    {104, "かな", "Kana", Japanese},
    {kVK_WinKana, "かな", "Kana", Japanese},
    {kVK_WinMuhenkan, "無変換", "Muhenkan", Japanese},
    {kVK_WinHenkan, "変換", "Henkan", Japanese},
};

bool userInterfaceIsJapanese() {
    return platform::SystemLocale::languageCode() == "ja";
}

// Modifiers first, left before right: Ctrl, Shift, Option, Command.
constexpr std::array<std::int64_t, 8> kModifierOrder = {59, 62, 56, 60, 58, 61, 55, 54};

std::size_t modifierRank(std::int64_t keyCode) {
    const auto found = std::ranges::find(kModifierOrder, keyCode);
    return static_cast<std::size_t>(std::distance(kModifierOrder.begin(), found));
}

}  // namespace

std::optional<std::string> getKeyName(std::int64_t keyCode, bool JISKeyDisplay) {
    const auto* found = std::ranges::find(kKeyLabels, keyCode, &KeyLabel::code);
    if (found == std::end(kKeyLabels)) {
        return std::nullopt;
    }
    bool useFirst = true;
    if (found->choice == LabelChoice::ByJisKeyboard) {
        useFirst = JISKeyDisplay;
    } else if (found->choice == LabelChoice::ByJapanese) {
        useFirst = userInterfaceIsJapanese();
    }
    return std::string(useFirst ? found->label : found->otherLabel);
}

void sortCustomText(std::vector<std::int64_t>& customKeyCodeList) {
    std::ranges::stable_sort(customKeyCodeList, {}, modifierRank);
}

std::string showCustomText(std::vector<std::int64_t>& customKeyCodeList, bool JISKeyDisplay) {
    sortCustomText(customKeyCodeList);
    std::string text;
    for (const std::int64_t keyCode : customKeyCodeList) {
        const auto label = getKeyName(keyCode, JISKeyDisplay);
        if (!label) {
            continue;
        }
        if (!text.empty()) {
            text += " + ";
        }
        text += *label;
    }
    return text;
}

// Linux keeps no per-keyboard type setting to look the product and vendor IDs
// up in, so the keyboard's own layout language decides.
bool isJisKeyboardLayout(std::uint32_t /*productID*/, std::uint32_t /*vendorID*/,
                         Q3_KeyboardLanguagType deviceLanguagType) {
    return deviceLanguagType == Q3_KeyboardLanguagType::Japanese;
}

}  // namespace kalvero::AppUtil
