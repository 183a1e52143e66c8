#pragma once

#include "platform/core/Color.h"

namespace kalvero {

// The system's named colours that the controls use besides the theme colours,
// fixed once here.
struct SystemColor {
    static constexpr platform::Color white{1.0, 1.0, 1.0, 1.0};
    static constexpr platform::Color black{0.0, 0.0, 0.0, 1.0};
    static constexpr platform::Color lightGray{2.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0, 1.0};
    static constexpr platform::Color darkGray{1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0, 1.0};
    static constexpr platform::Color gray{0.5, 0.5, 0.5, 1.0};
    static constexpr platform::Color clear{0.0, 0.0, 0.0, 0.0};
    static constexpr platform::Color systemGray = platform::Color::fromBytes(142, 142, 147, 1.0);
};

}  // namespace kalvero
