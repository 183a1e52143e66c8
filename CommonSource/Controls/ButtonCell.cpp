#include "CommonSource/Controls/ButtonCell.h"

#include <QAbstractButton>
#include <QPainter>

#include "CommonSource/Controls/ThemedButton.h"

namespace kalvero {

void ButtonCell::draw(QPainter& painter, const QRectF& frame, const QAbstractButton& view) {
    const auto* themed = dynamic_cast<const ThemedButton*>(&view);
    if (themed != nullptr && !themed->image().isNull()) {
        drawImage(painter, themed->image(), frame, view);
    }
    drawTitle(painter, frame, view);
}

QColor ButtonCell::titleColor(const QAbstractButton& view) const {
    return view.palette().color(view.isEnabled() ? QPalette::Active : QPalette::Disabled,
                                QPalette::ButtonText);
}

void ButtonCell::drawTitle(QPainter& painter, const QRectF& frame,
                           const QAbstractButton& view) const {
    if (view.text().isEmpty()) {
        return;
    }
    painter.save();
    painter.setFont(view.font());
    painter.setPen(attributedTitleColor.value_or(titleColor(view)));
    painter.drawText(frame, static_cast<int>(titleAlignment | Qt::AlignVCenter), view.text());
    painter.restore();
}

void ButtonCell::drawImage(QPainter& painter, const QImage& image, const QRectF& frame,
                           const QAbstractButton& view) const {
    const QSizeF size = image.deviceIndependentSize();
    const QRectF target(QPointF(frame.x() + (frame.width() - size.width()) / 2.0,
                                frame.y() + (frame.height() - size.height()) / 2.0),
                        size);
    painter.save();
    if (dimsImageWhenDisabled_ && !view.isEnabled()) {
        painter.setOpacity(0.5);
    }
    painter.drawImage(target, image);
    painter.restore();
}

}  // namespace kalvero
