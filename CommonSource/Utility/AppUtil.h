#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "CommonSource/Utility/AppEnums.h"
#include "CommonSource/Utility/KeyboardEnums.h"
#include "platform/core/Color.h"

// Static helpers every window and file operation uses. A namespace rather than
// a class without instances, so that the file and UI libraries can add the
// helpers that belong to them under the same name.
namespace kalvero::AppUtil {

// ---- CRC-16/MCRF4XX, which signs archive members and checks firmware files.

constexpr std::array<std::uint16_t, 256> makeCrcTable() {
    std::array<std::uint16_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1U) != 0 ? (crc >> 1) ^ 0x8408U : crc >> 1;
        }
        table[i] = static_cast<std::uint16_t>(crc);
    }
    return table;
}

// The reflected CRC-CCITT remainder of each byte (polynomial 0x8408).
inline constexpr std::array<std::uint16_t, 256> crc_ccitt_tbl = makeCrcTable();

std::uint16_t calc_crc(std::span<const std::uint8_t> data);
std::uint16_t calc_crc(std::string_view data);

// ---- Colours as the settings and definition files store them: eight hex
// digits, alpha first.

platform::Color strToColorArgb(std::string_view colorString);
platform::Color strToColor(std::string_view colorString);
std::string colorToStr(const platform::Color& color);

// ---- The programs' language from the user's preferred languages, most
// preferred first ("ja-JP", "en-US"): the first alone decides, Japanese for
// "ja" with any region and English for anything else; none for an empty list.

std::optional<AppLanguage> languageOf(const std::vector<std::string>& preferred);

// ---- The modal message box. Returns 1 for OK and 0 for Cancel, for a device
// that was unplugged while it was up, and when no presenter is installed.
// While the program quits on a signal it shows nothing: the message goes to
// the log and the answer is 0. Each
// program's UI library installs the presenter that shows its box (and decides
// what happens without a main window); tests install one that answers.

using MessageBoxPresenter = std::function<int(
    const std::string& messageKey, const std::string& okKey, const std::string& cancelKey)>;
void setMessageBoxPresenter(MessageBoxPresenter presenter);
int messageBox(const std::string& messageKey, const std::string& okKey,
               const std::string& cancelKey = {});

// ---- Key labels of captured key codes (macOS virtual key codes and the
// suite's own codes above 127).

std::optional<std::string> getKeyName(std::int64_t keyCode, bool JISKeyDisplay);
// Sorts the list into modifier order, in place and stably.
void sortCustomText(std::vector<std::int64_t>& customKeyCodeList);
// Sorts the list (the caller's list is replaced) and joins the labels with " + ".
std::string showCustomText(std::vector<std::int64_t>& customKeyCodeList, bool JISKeyDisplay);
// Whether a keyboard takes JIS punctuation labels: its own layout language is Japanese.
bool isJisKeyboardLayout(std::uint32_t productID, std::uint32_t vendorID,
                         Q3_KeyboardLanguagType deviceLanguagType);

}  // namespace kalvero::AppUtil
