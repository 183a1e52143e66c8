/*
 * Converts colour names to LedColor and error codes between the q2 and shared enumerations.
 */
#include "q2app/Utility/Q2Enums.h"

namespace kalvero::q2 {

LedColor ledColorFromString(std::string_view text) {
    for (const LedColor color : {LedColor::White, LedColor::Red, LedColor::Green, LedColor::Blue,
                                 LedColor::Purple, LedColor::Yellow, LedColor::Water}) {
        if (toName(color) == text) {
            return color;
        }
    }
    return LedColor::Off;
}

AppError fromShared(kalvero::AppError error) {
    return fromRaw<AppError>(rawValue(error)).value_or(AppError::Error);
}

// Skipped is appended after the shared cases, so without its own branch it would find no shared
// raw value and become Error.
kalvero::AppError toShared(AppError error) {
    if (error == AppError::Skipped) {
        return kalvero::AppError::NoError;
    }
    return fromRaw<kalvero::AppError>(rawValue(error)).value_or(kalvero::AppError::Error);
}

}  // namespace kalvero::q2
