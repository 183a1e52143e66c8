#include "CommonSource/Controls/ZTIconButton.h"

#include <QMouseEvent>

#include "CommonSource/Controls/HoverLayerColor.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"

namespace kalvero {

ZTIconButton::ZTIconButton(QWidget* parent)
    : ThemedButton(parent, std::make_unique<ButtonCell>()), isDarkMode(Theme::isDark()) {
    layer().backgroundColor = HoverLayerColor::resting(isDarkMode);
}

void ZTIconButton::setLayerColor(const QColor& color) {
    layer().backgroundColor = color;
    update();
}

void ZTIconButton::enterEvent(QEnterEvent* event) {
    if (isEnabled()) {
        ThemedButton::enterEvent(event);
        // With no keyboard model loaded the newer application lights only the
        // buttons not marked isRerirez.
        const bool suppressed = AppParam::applicationType == ApplicationType::Q3 &&
                                !Theme::keyboardModelLoaded() && isRerirez;
        if (!suppressed) {
            setLayerColor(HoverLayerColor::hovered(isDarkMode));
        }
    }
    setToolTip(toolTipDisplay && !toolTipString.isEmpty() ? toolTipString : QString());
}

void ZTIconButton::leaveEvent(QEvent* event) {
    ThemedButton::leaveEvent(event);
    rest();
    setToolTip(QString());
}

void ZTIconButton::mousePressEvent(QMouseEvent* event) {
    setLayerColor(HoverLayerColor::pressed(isDarkMode));
    ThemedButton::mousePressEvent(event);
}

void ZTIconButton::mouseReleaseEvent(QMouseEvent* event) {
    // Resting, not hovered, even with the pointer still inside; set before
    // the click's action, which may open a dialog over the window and keep
    // the button as it is until the dialog ends.
    rest();
    ThemedButton::mouseReleaseEvent(event);
}

void ZTIconButton::rest() {
    setLayerColor(restingColor.value_or(HoverLayerColor::resting(isDarkMode)));
}

}  // namespace kalvero
