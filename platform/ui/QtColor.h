#pragma once

#include <QColor>

#include "platform/core/Color.h"

namespace kalvero::platform {

// The one place where the model's colours become Qt's.
inline QColor toQColor(const Color& color) {
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

// The same colour with another alpha.
inline QColor toQColor(const Color& color, double alpha) {
    return toQColor(Color{color.red, color.green, color.blue, alpha});
}

}  // namespace kalvero::platform
