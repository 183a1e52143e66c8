/*
 * Paints a button's content in two passes, image first and title second, so a centred title lies
 * on top of its picture. Both passes get their rectangles from the same frame and image size,
 * which keeps the image's column and the title's room from disagreeing. The cell takes text, font,
 * palette and enabled state from the button on each draw.
 */
#include "CommonSource/Controls/ButtonCell.h"

#include <QAbstractButton>
#include <QPainter>
#include <algorithm>

#include "CommonSource/Controls/ThemedButton.h"

namespace kalvero {

void ButtonCell::draw(QPainter& painter, const QRectF& frame, const QAbstractButton& view) {
    // A button that is not a ThemedButton counts as having no image; the zero size then leaves the
    // title the whole frame.
    const auto* themed = dynamic_cast<const ThemedButton*>(&view);
    const bool hasImage = themed != nullptr && !themed->image().isNull();
    const QSizeF imageSize = hasImage ? themed->image().deviceIndependentSize() : QSizeF(0, 0);
    if (hasImage) {
        drawImage(painter, themed->image(), imageRect(frame, imageSize), view);
    }
    drawTitle(painter, titleRect(frame, imageSize), view);
}

QRectF ButtonCell::imageRect(const QRectF& frame, const QSizeF& imageSize) const {
    switch (imagePosition) {
        case ImagePosition::leading:
            return {frame.x(), frame.y(), imageSize.width(), frame.height()};
        case ImagePosition::trailing:
            return {frame.right() - imageSize.width(), frame.y(), imageSize.width(),
                    frame.height()};
        case ImagePosition::centred:
            break;
    }
    return frame;
}

QRectF ButtonCell::titleRect(const QRectF& frame, const QSizeF& imageSize) const {
    QRectF title = frame;
    if (!imageSize.isEmpty() && imagePosition != ImagePosition::centred) {
        // With a 100-wide frame and a 20-wide leading image, 28 is taken and the title spans 28 to
        // 100; right-aligned, it ends at 88. The cap at the frame's width keeps the title's width
        // from going negative.
        const double taken = std::min(imageSize.width() + kImageTitleGap, frame.width());
        title = imagePosition == ImagePosition::leading ? frame.adjusted(taken, 0, 0, 0)
                                                        : frame.adjusted(0, 0, -taken, 0);
    }
    if (titleAlignment.testFlag(Qt::AlignRight)) {
        title.setRight(std::max(title.left(), title.right() - kTrailingTitleInset));
    }
    return title;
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
    // The owner's colour applies to a disabled button too, since the palette is only the fallback.
    painter.setPen(attributedTitleColor.value_or(titleColor(view)));
    painter.drawText(frame, static_cast<int>(titleAlignment | Qt::AlignVCenter), view.text());
    painter.restore();
}

void ButtonCell::drawImage(QPainter& painter, const QImage& image, const QRectF& frame,
                           const QAbstractButton& view) const {
    const QSizeF size = image.deviceIndependentSize();
    // The image keeps its own size: 20 wide in a 100-wide frame starts at 40, and a larger one
    // overhangs both sides equally.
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
