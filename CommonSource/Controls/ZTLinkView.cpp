/*
 * Draws text as a link and turns a press and release inside it into one delegate call. The mouse
 * handlers only change two flags and ask for a repaint; textColor() derives the colour from them
 * at paint time. Leaving drops the press, so the release that follows reports nothing.
 */
#include "CommonSource/Controls/ZTLinkView.h"

#include <QMouseEvent>
#include <QPainter>

#include "CommonSource/Controls/ZTLinkViewDelegate.h"
#include "platform/ui/TextDrawing.h"
#include "platform/ui/UiFont.h"

namespace kalvero {
namespace {

const QColor kLinkColor(141, 179, 226);
const QColor kHoverColor(116, 143, 176);
const QColor kPressedColor(109, 131, 160);

}  // namespace

ZTLinkView::ZTLinkView(QWidget* parent, const QRect& frame)
    : QWidget(parent), font(platform::UiFont::system(28)) {
    if (frame.isValid()) {
        setGeometry(frame);
    }
}

QColor ZTLinkView::textColor() const {
    if (!mouseInView_) {
        return kLinkColor;
    }
    return mouseDown_ ? kPressedColor : kHoverColor;
}

void ZTLinkView::enterEvent(QEnterEvent*) {
    mouseInView_ = true;
    update();
}

void ZTLinkView::leaveEvent(QEvent*) {
    mouseInView_ = false;
    mouseDown_ = false;
    update();
}

void ZTLinkView::mousePressEvent(QMouseEvent* event) {
    mouseDown_ = true;
    update();
    QWidget::mousePressEvent(event);
}

void ZTLinkView::mouseMoveEvent(QMouseEvent* event) {
    // Qt sends no exit while a button is held; leaving the view while pressed
    // is an exit all the same and cancels the click.
    if (mouseDown_ && !rect().contains(event->position().toPoint())) {
        // Coming back with the button still held does not arm the click again.
        leaveEvent(event);
    }
}

void ZTLinkView::mouseReleaseEvent(QMouseEvent*) {
    update();
    if (mouseDown_ && delegate != nullptr) {
        delegate->mouseUpLinkView(this);
    }
    // Cleared although the pointer may still be inside, so the text returns to the plain link
    // colour until the next enter event.
    mouseInView_ = false;
    mouseDown_ = false;
}

void ZTLinkView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    platform::TextStyle style;
    style.font = font;
    style.color = textColor();
    style.underline = true;
    style.horizontal = textCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    platform::TextDrawing::draw(painter, stringValue, QRectF(rect()), style);
    if (drawBottomLine) {
        painter.setPen(QPen(kLinkColor, 2.0));
        // At height 40 the line is centred on y = 30 and spans the whole width.
        const double y = height() - 10.0;
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
    }
}

}  // namespace kalvero
