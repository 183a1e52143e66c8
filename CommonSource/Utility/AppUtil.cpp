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
    std::uint16_t crc = 0xFFFF;
    for (const std::uint8_t b : data) {
        crc = static_cast<std::uint16_t>((crc >> 8) ^ crc_ccitt_tbl[(crc ^ b) & 0xFFU]);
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
