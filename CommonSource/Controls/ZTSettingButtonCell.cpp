/*
 * Picks colours for a menu button and tints its icon. The title tries the owner's colour, then the
 * selection colour, then stateColor; the icon uses stateColor alone, so it does not follow the
 * title into the first two.
 */
#include "CommonSource/Controls/ZTSettingButtonCell.h"

#include <QAbstractButton>
#include <QPainter>

#include "CommonSource/Controls/SystemColor.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTSettingButton.h"
#include "CommonSource/Utility/AppParam.h"

namespace kalvero {

QColor ZTSettingButtonCell::stateColor(const QAbstractButton& view) const {
    // Tested before hovering, so a disabled button keeps its disabled colour under the pointer.
    if (!view.isEnabled()) {
        return Theme::color(AppParam::ButtonDisableTitleColorLight,
                            AppParam::ButtonDisableTitleColorDark);
    }
    if (inMouse && !isRerirez) {
        return Theme::color(SystemColor::lightGray, AppParam::FontColorDarkGray1);
    }
    return Theme::color(AppParam::ButtonEnableTitleColorLight,
                        AppParam::ButtonEnableTitleColorDark);
}

QColor ZTSettingButtonCell::titleColor(const QAbstractButton& view) const {
    // A view of another class gives null here and falls through to the state colours.
    const auto* setting = dynamic_cast<const ZTSettingButton*>(&view);
    if (view.isEnabled() && setting != nullptr && setting->titleColor) {
        return *setting->titleColor;
    }
    if (view.isEnabled() && setting != nullptr && setting->isChecked() &&
        setting->supportChangeColor) {
        return Theme::color(AppParam::FontColorSelected);
    }
    return stateColor(view);
}

void ZTSettingButtonCell::drawImage(QPainter& painter, const QImage& image, const QRectF& frame,
                                    const QAbstractButton& view) const {
    tintedImage(painter, image, frame, stateColor(view));
}

void ZTSettingButtonCell::tintedImage(QPainter& painter, const QImage& image, const QRectF& frame,
                                      const QColor& color) {
    // The size is in points: an image of 32 pixels at ratio 2 counts as 16, and in a frame 40 high
    // it starts 12 below the top.
    const QSizeF size = image.deviceIndependentSize();
    const double y = frame.height() * 0.5 - size.height() * 0.5;
    // Tinted on a clear ground of its own, so only the icon's pixels take the colour.
    const double ratio = image.devicePixelRatio();
    QImage tinted(image.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.setDevicePixelRatio(ratio);
    tinted.fill(Qt::transparent);
    {
        QPainter icon(&tinted);
        // The colour's alpha goes in here, with the icon. SourceAtop then keeps the alpha already
        // present, so the opaque fill replaces only the colour: a half-clear tint leaves a solid
        // pixel at 0.5, not 0.25.
        icon.setOpacity(color.alphaF());
        icon.drawImage(QPointF(0, 0), image);
        icon.setOpacity(1.0);
        icon.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        QColor opaque = color;
        opaque.setAlphaF(1.0);
        icon.fillRect(QRectF(QPointF(0, 0), size), opaque);
    }
    painter.drawImage(QRectF(QPointF(frame.x(), frame.y() + y), size), tinted);
}

}  // namespace kalvero
