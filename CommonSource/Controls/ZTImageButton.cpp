/*
 * Recolours the layer's shadow as the pointer enters and leaves, through one helper that also asks
 * for a repaint; the base class handles each event first.
 */
#include "CommonSource/Controls/ZTImageButton.h"

#include "CommonSource/Controls/SystemColor.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"

namespace kalvero {
namespace {

QColor restingShadow() {
    return Theme::color(AppParam::TableViewHighlightColorDark,
                        AppParam::TableViewHighlightColorLight);
}

}  // namespace

ZTImageButton::ZTImageButton(QWidget* parent)
    : ThemedButton(parent, std::make_unique<ButtonCell>()),
      backgroundColor(SystemColor::systemGray),
      highlightColor(SystemColor::white) {}

// Storing the colour is not enough, so the shadow is applied again, switched on only while the
// layer's shadow opacity is above zero.
void ZTImageButton::setShadowColor(const QColor& color) {
    layer().shadowColor = color;
    layer().applyShadow(*this, layer().shadowOpacity > 0.0);
    update();
}

void ZTImageButton::enterEvent(QEnterEvent* event) {
    ThemedButton::enterEvent(event);
    // A button marked isRerirez keeps its resting shadow, so hovering does not show on it.
    setShadowColor(isRerirez ? restingShadow()
                             : Theme::color(SystemColor::black, SystemColor::white));
    mouseInView_ = true;
}

void ZTImageButton::leaveEvent(QEvent* event) {
    ThemedButton::leaveEvent(event);
    setShadowColor(restingShadow());
    mouseInView_ = false;
}

}  // namespace kalvero
