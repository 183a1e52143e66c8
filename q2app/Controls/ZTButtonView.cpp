/*
 * Paints a caption with a glowing lamp under it and turns pointer events into two flags and a
 * delegate call. The event handlers store state and ask for a repaint; paintEvent() then works out
 * every colour afresh from mouseInView_ and buttonValue. Code that sets the public members from
 * outside must call update() itself.
 */
#include "q2app/Controls/ZTButtonView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "platform/ui/QtColor.h"
#include "platform/ui/UiFont.h"
#include "q2app/Controls/ZTButtonViewDelegate.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

namespace {
constexpr double kCaptionDrop = 10.0;  // the lamp and caption sit this much lower
constexpr double kLampRadius = 8.0;
constexpr double kHaloRadius = 12.0;
const QColor kCaptionGrey = QColor(187, 187, 187);
}  // namespace

ZTButtonView::ZTButtonView(QWidget* parent) : QWidget(parent), font(platform::UiFont::system(13)) {}

QSizeF ZTButtonView::getTextSize() const {
    return QFontMetricsF(font).size(0, stringValue);
}

void ZTButtonView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    mouseInView_ = true;
    update();
}

void ZTButtonView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    mouseInView_ = false;
    mouseDown_ = false;
    update();
}

// The delegate runs first, so a buttonValue it sets shows in the repaint asked for below. The view
// is used again after the call, so the delegate must not delete it there.
void ZTButtonView::mousePressEvent(QMouseEvent*) {
    if (delegate != nullptr) {
        delegate->mouseDownButtonView(*this);
    }
    mouseDown_ = true;
    update();
}

// update() only queues the repaint, which therefore sees the flags cleared below. With
// mouseInView_ cleared, a view without buttonValue goes dark after a click until the next enter
// event.
void ZTButtonView::mouseReleaseEvent(QMouseEvent*) {
    update();
    mouseInView_ = false;
    mouseDown_ = false;
}

void ZTButtonView::drawLamp(QPainter& painter, const QColor& lamp) const {
    const QPointF centre(width() / 2.0, height() / 2.0 + kCaptionDrop);
    QRadialGradient core(centre, kLampRadius);
    core.setColorAt(0.0, Qt::white);
    core.setColorAt(1.0, lamp);
    painter.setPen(Qt::NoPen);
    painter.setBrush(core);
    painter.drawEllipse(centre, kLampRadius, kLampRadius);

    // The halo fills only the ring between the lamp and its outer circle.
    QRadialGradient halo(centre, kHaloRadius);
    // The gradient reaches full lamp colour at 8 / 12, about 0.67 of the halo's radius, just where
    // the core ends, and fades into the background at 12.
    halo.setColorAt(kLampRadius / kHaloRadius, lamp);
    halo.setColorAt(1.0, platform::toQColor(AppParam::BackgroundColor));
    // A painter path fills by the odd-even rule, so the inner circle cuts a hole and the halo
    // leaves the core visible.
    QPainterPath ring;
    ring.addEllipse(centre, kHaloRadius, kHaloRadius);
    ring.addEllipse(centre, kLampRadius, kLampRadius);
    painter.setBrush(halo);
    painter.drawPath(ring);
}

void ZTButtonView::paintEvent(QPaintEvent*) {
    const bool lit = mouseInView_ || buttonValue;
    const QColor text = lit ? QColor(Qt::white) : kCaptionGrey;
    const QColor lamp = platform::toQColor(buttonColor, lit ? 0.8 : 0.5);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF textSize = getTextSize();
    painter.setFont(font);
    painter.setPen(text);
    painter.drawText(
        QRectF(width() / 2.0 - textSize.width() / 2, kCaptionDrop, textSize.width(), height()),
        Qt::AlignHCenter | Qt::AlignTop, stringValue);
    drawLamp(painter, lamp);
    if (buttonValue) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(platform::toQColor(AppParam::ButtonDisableTitleColor), 3));
        // The 3-wide pen reaches 1.5 beyond the rectangle. In a 60 by 60 view the stroke ends at
        // 58.5 across and 59.5 down, so it is not clipped.
        painter.drawRoundedRect(QRectF(2, 2, width() - 5, height() - 4), 3, 3);
    }
}

}  // namespace kalvero::q2
