/*
 * Gives a card's background one of two theme colours as the pointer enters and leaves. The
 * constructor and both event handlers go through setHovered(), so the flag and the layer's colour
 * change together.
 */
#include "hub/DeviceInfoView.h"

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"

namespace kalvero::hub {

DeviceInfoView::DeviceInfoView(QWidget* parent) : ZTBackgroundView(parent) {
    isDarkMode = Theme::isDark();
    setAttribute(Qt::WA_Hover);
    setHovered(false);
}

void DeviceInfoView::enterEvent(QEnterEvent* event) {
    setHovered(true);
    ZTBackgroundView::enterEvent(event);
}

void DeviceInfoView::leaveEvent(QEvent* event) {
    setHovered(false);
    ZTBackgroundView::leaveEvent(event);
}

void DeviceInfoView::setHovered(bool hovered) {
    hovered_ = hovered;
    // The theme is read at this moment, so a card keeps its colour until the next call.
    layer().backgroundColor = hovered
                                  ? Theme::color(AppParam::DeviceListBackgroundHilightColorLight,
                                                 AppParam::DeviceListBackgroundHilightColorDark)
                                  : Theme::color(AppParam::DeviceListBackgroundColorLight,
                                                 AppParam::DeviceListBackgroundColorDark);
    update();
}

}  // namespace kalvero::hub
