/*
 * Keeps two flags, pointer inside and button pressed, which the mouse handlers set and fillColor()
 * turns into the body colour at each paint. Each handler also calls ThemedButton's version, so the
 * base still sees the event, and calls update() so that the new state gets drawn.
 */
#include "CommonSource/Controls/ZTButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "CommonSource/Controls/SystemColor.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButtonCell.h"
#include "CommonSource/Utility/AppParam.h"

namespace kalvero {

ZTButton::ZTButton(QWidget* parent)
    : ThemedButton(parent, std::make_unique<ZTButtonCell>()),
      isDarkMode(Theme::isDark()),
      backgroundColor(SystemColor::systemGray),
      highlightColor(SystemColor::white) {
    layer().cornerRadius = 6.0;
    layer().maskedCorners = Layer::kAllCorners;
}

QColor ZTButton::fillColor() const {
    // The press counts only while the pointer is inside, and a disabled button keeps the plain
    // colour whatever the flags say.
    if (!mouseInView_ || !isEnabled()) {
        return Theme::color(AppParam::ButtonColorLight, AppParam::ButtonColorDark);
    }
    if (mouseDown_) {
        return Theme::color(AppParam::ButtonHighlightColorLight,
                            AppParam::ButtonHighlightColorDark);
    }
    // The newer application lights its buttons only once a keyboard model is loaded.
    if (AppParam::applicationType == ApplicationType::Q3 && !Theme::keyboardModelLoaded()) {
        return Theme::color(AppParam::ButtonColorLight, AppParam::ButtonColorDark);
    }
    return Theme::color(AppParam::ButtonMouseOnColorLight, AppParam::ButtonMouseOnColorDark);
}

void ZTButton::enterEvent(QEnterEvent* event) {
    ThemedButton::enterEvent(event);
    mouseInView_ = true;
    update();
}

void ZTButton::leaveEvent(QEvent* event) {
    ThemedButton::leaveEvent(event);
    mouseInView_ = false;
    update();
}

void ZTButton::mousePressEvent(QMouseEvent* event) {
    // Set before the base handles the press, so code that the base runs from it already finds
    // isMouseDown() true.
    mouseDown_ = true;
    update();
    ThemedButton::mousePressEvent(event);
}

void ZTButton::mouseReleaseEvent(QMouseEvent* event) {
    // The action is sent by the release; the pressed colour lasts until then.
    ThemedButton::mouseReleaseEvent(event);
    mouseDown_ = false;
    update();
}

void ZTButton::paintBody(QPainter& painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The layer's shape carries the corner radius of 6 set in the constructor.
    painter.fillPath(layer().shape(QRectF(rect())), fillColor());
    painter.restore();
}

}  // namespace kalvero
