#include "CommonSource/Utility/AppUtil.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/Logger.h"
#include "platform/core/QuitSignals.h"

namespace kalvero::AppUtil {
namespace {

std::mutex& presenterMutex() {
    static std::mutex mutex;
    return mutex;
}

MessageBoxPresenter& presenter() {
    static MessageBoxPresenter instance;
    return instance;
}

// slices[k][n]: the remainder of byte n carried past k more bytes.
using CrcSlices = std::array<std::array<std::uint16_t, 256>, 8>;

constexpr CrcSlices makeCrcSlices() {
    CrcSlices slices{};
    slices[0] = crc_ccitt_tbl;
    for (std::size_t k = 1; k < slices.size(); ++k) {
        for (std::size_t n = 0; n < 256; ++n) {
            const std::uint16_t before = slices[k - 1][n];
            slices[k][n] =
                static_cast<std::uint16_t>((before >> 8) ^ crc_ccitt_tbl[before & 0xFFU]);
        }
    }
    return slices;
}

constexpr CrcSlices kCrcSlices = makeCrcSlices();

// The whole text as a signed 64-bit base-16 number; 0 when it is not one.
std::int64_t parseHex(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return 0;
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), magnitude, 16);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return 0;
    }
    constexpr std::uint64_t maxPositive = 0x7FFFFFFFFFFFFFFFULL;
    if (magnitude > maxPositive + (negative ? 1 : 0)) {
        return 0;
    }
    return negative ? static_cast<std::int64_t>(0 - magnitude)
                    : static_cast<std::int64_t>(magnitude);
}

platform::Color colorFromBits(std::uint32_t bits, bool keepAlpha) {
    const auto byte = [bits](int shift) { return ((bits >> shift) & 0xFFU) / 255.0; };
    return platform::Color{byte(16), byte(8), byte(0), keepAlpha ? byte(24) : 1.0};
}

// A component as a byte: multiplied by 255 and cut toward zero, kept in range.
unsigned componentByte(double value) {
    if (!std::isfinite(value) || value <= 0.0) {
        return 0;
    }
    return value >= 1.0 ? 255U : static_cast<unsigned>(value * 255.0);
}

}  // namespace

std::optional<AppLanguage> languageOf(const std::vector<std::string>& preferred) {
    if (preferred.empty()) {
        return std::nullopt;
    }
    return preferred.front().starts_with("ja") ? AppLanguage::Japanese : AppLanguage::English;
}

std::uint16_t calc_crc(std::span<const std::uint8_t> data) {
    // Eight bytes a step: each byte's remainder is looked up already carried
    // past the bytes that follow it in the step, so the eight lookups do not
    // wait on one another as the byte-by-byte loop's do.
    const CrcSlices& slice = kCrcSlices;
    std::uint16_t crc = 0xFFFF;
    std::size_t i = 0;
    for (; i + 8 <= data.size(); i += 8) {
        const std::uint8_t* b = data.data() + i;
        crc = static_cast<std::uint16_t>(slice[7][(crc ^ b[0]) & 0xFFU] ^
                                         slice[6][((crc >> 8) ^ b[1]) & 0xFFU] ^ slice[5][b[2]] ^
                                         slice[4][b[3]] ^ slice[3][b[4]] ^ slice[2][b[5]] ^
                                         slice[1][b[6]] ^ slice[0][b[7]]);
    }
    for (; i < data.size(); ++i) {
        crc = static_cast<std::uint16_t>((crc >> 8) ^ crc_ccitt_tbl[(crc ^ data[i]) & 0xFFU]);
    }
    return crc;
}

std::uint16_t calc_crc(std::string_view data) {
    return calc_crc(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

platform::Color strToColorArgb(std::string_view colorString) {
    return colorFromBits(static_cast<std::uint32_t>(parseHex(colorString)), true);
}

platform::Color strToColor(std::string_view colorString) {
    return colorFromBits(static_cast<std::uint32_t>(parseHex(colorString)), false);
}

std::string colorToStr(const platform::Color& color) {
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", componentByte(color.alpha),
                  componentByte(color.red), componentByte(color.green), componentByte(color.blue));
    return text;
}

void setMessageBoxPresenter(MessageBoxPresenter newPresenter) {
    std::lock_guard lock(presenterMutex());
    presenter() = std::move(newPresenter);
}

int messageBox(const std::string& messageKey, const std::string& okKey,
               const std::string& cancelKey) {
    if (platform::QuitSignals::isQuitting()) {
        // Nobody is there to answer a program quitting on a signal.
        KALVERO_LOG_INFO("Not shown while quitting on a signal: " + messageKey);
        return 0;
    }
    // The presenter decides what happens without a main window: the newer
    // programs answer 0, the older one shows its box unplaced.
    MessageBoxPresenter show;
    {
        std::lock_guard lock(presenterMutex());
        show = presenter();
    }
    return show ? show(messageKey, okKey, cancelKey) : 0;
}

}  // namespace kalvero::AppUtil
