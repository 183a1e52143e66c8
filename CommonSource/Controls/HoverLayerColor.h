#pragma once

#include <QColor>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"

namespace kalvero {

// Layer colours of the icon and text buttons, chosen by the theme the button
// was built in rather than the live theme.
struct HoverLayerColor {
    static QColor resting(bool dark) {
        return Theme::color(dark ? AppParam::BackgroundColorDark : AppParam::BackgroundColorLight);
    }
    static QColor hovered(bool dark) {
        return Theme::color(dark ? AppParam::BackgroundColorHilightDark
                                 : AppParam::BackgroundColorHilightLight);
    }
    static QColor pressed(bool dark) {
        return Theme::color(dark ? AppParam::DeviceListBackgroundHilightColorDark
                                 : AppParam::OKButtonHighlightColorLight);
    }
};

}  // namespace kalvero
