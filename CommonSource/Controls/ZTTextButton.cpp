/*
 * Draws a small button as a coloured layer with a plus or minus made of lines. Pointer events
 * change the layer's colour, and a press is reported to the delegate at once, without waiting for
 * the release. The layer's colours follow isDarkMode as set at construction, while the sign's
 * colour is asked of the theme at each painting.
 */
#include "CommonSource/Controls/ZTTextButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "CommonSource/Controls/HoverLayerColor.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButtonViewDelegate.h"
#include "CommonSource/Utility/AppParam.h"

namespace kalvero {

ZTTextButton::ZTTextButton(QWidget* parent) : QWidget(parent), isDarkMode(Theme::isDark()) {
    setFocusPolicy(Qt::NoFocus);
    layer_.backgroundColor = HoverLayerColor::resting(isDarkMode);
}

void ZTTextButton::setLayerColor(const QColor& color) {
    // update only schedules a repaint, so of several colours set within one event the last is
    // painted.
    layer_.backgroundColor = color;
    update();
}

void ZTTextButton::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // The hover colour is held back only while isRerirez is set and keyboardModelLoaded gives
    // false.
    if (Theme::keyboardModelLoaded() || !isRerirez) {
        setLayerColor(HoverLayerColor::hovered(isDarkMode));
    }
}

void ZTTextButton::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    setLayerColor(HoverLayerColor::resting(isDarkMode));
}

void ZTTextButton::mousePressEvent(QMouseEvent* event) {
    // Pressed and resting colour within the one event: the press shows no colour
    // of its own before the delegate runs.
    setLayerColor(HoverLayerColor::pressed(isDarkMode));
    setLayerColor(HoverLayerColor::resting(isDarkMode));
    event->accept();
    if (delegate != nullptr) {
        delegate->mouseDownButtonView(this);
    }
}

void ZTTextButton::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void ZTTextButton::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    layer_.paintBackground(painter, QRectF(rect()));
    const bool plus = stringValue == QLatin1String("+");
    // Other strings leave just the background.
    if (!plus && stringValue != QLatin1String("-")) {
        return;
    }
    const QPointF centre = QRectF(event->rect()).center();
    painter.setPen(QPen(Theme::color(AppParam::FontColorDarkGray1, AppParam::FontColorWhite), 1.0));
    painter.drawLine(QPointF(centre.x() - 5, centre.y()), QPointF(centre.x() + 5, centre.y()));
    if (plus) {
        painter.drawLine(QPointF(centre.x(), centre.y() - 5), QPointF(centre.x(), centre.y() + 5));
    }
}

}  // namespace kalvero
