/*
 * Draws a button's picture and title side by side, falling back to the title alone at the left
 * edge without a picture.
 */
#include "q2app/FunctionTab/LeadingImageCell.h"

#include "CommonSource/Controls/ThemedButton.h"

namespace kalvero::q2 {

void LeadingImageCell::draw(QPainter& painter, const QRectF& frame, const QAbstractButton& view) {
    const auto* themed = dynamic_cast<const ThemedButton*>(&view);
    double titleX = frame.x();
    if (themed != nullptr && !themed->image().isNull()) {
        const double width = themed->image().deviceIndependentSize().width();
        drawImage(painter, themed->image(), QRectF(frame.x(), frame.y(), width, frame.height()),
                  view);
        // A picture 20 wide in a frame at 10 puts the title at 38.
        titleX += width + kGap;
    }
    titleAlignment = Qt::AlignLeft;
    drawTitle(painter, QRectF(titleX, frame.y(), frame.right() - titleX, frame.height()), view);
}

}  // namespace kalvero::q2
