/*
 * Paints a colour swatch and hands each press to its delegate. The mouse handlers keep the hover
 * and press flags and ask for a repaint, while paintEvent() reads the hover flag for the body and
 * buttonValue for the border. Nothing here changes buttonValue, and assigning it or buttonColor
 * asks for no repaint, so a new value shows at the next one.
 */
#include "CommonSource/Controls/ZTButtonView.h"

#include <QMouseEvent>
#include <QPainter>

#include "CommonSource/Controls/SystemColor.h"
#include "CommonSource/Controls/ZTButtonViewDelegate.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/QtColor.h"
#include "platform/ui/UiFont.h"

namespace kalvero {

ZTButtonView::ZTButtonView(QWidget* parent, const QRect& frame)
    : QWidget(parent), buttonColor(SystemColor::clear), font(platform::UiFont::system(13)) {
    // A default QRect is not valid, so leaving the frame out keeps the geometry the widget already
    // has.
    if (frame.isValid()) {
        setGeometry(frame);
    }
    setFocusPolicy(Qt::NoFocus);
}

void ZTButtonView::enterEvent(QEnterEvent*) {
    mouseInView_ = true;
    update();
}

void ZTButtonView::leaveEvent(QEvent*) {
    mouseInView_ = false;
    mouseDown_ = false;
    update();
}

void ZTButtonView::mousePressEvent(QMouseEvent* event) {
    // The delegate hears of the press before the view marks itself pressed.
    if (delegate != nullptr) {
        delegate->mouseDownButtonView(this);
    }
    mouseDown_ = true;
    update();
    event->accept();
}

void ZTButtonView::mouseReleaseEvent(QMouseEvent* event) {
    update();
    // The hover look goes with the press, and comes back only when the pointer next enters.
    mouseInView_ = false;
    mouseDown_ = false;
    event->accept();
}

void ZTButtonView::mouseMoveEvent(QMouseEvent* event) {
    // Accepted so that the move does not go on to the parent widget.
    event->accept();
}

void ZTButtonView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor body = platform::toQColor(buttonColor, mouseInView_ ? 0.8 : 1.0);
    const double lineWidth = buttonValue ? 5.0 : 1.0;
    const QColor border =
        platform::toQColor(buttonValue ? AppParam::IndicatorButtonSelectBorderColor
                                       : AppParam::IndicatorButtonBorderColor);
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(rect()), 1.0, 1.0);
    // The stroke runs along the outermost pixels, so its inner half shows, as a
    // stroke along the bounds does.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(border, lineWidth));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0, 0, -1, -1), 1.0, 1.0);
}

}  // namespace kalvero
