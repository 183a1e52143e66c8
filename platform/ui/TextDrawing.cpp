/*
 * Draws and measures text with the same Qt word wrapping, so a wrapped measurement can size the
 * rectangle for draw().
 */
#include "platform/ui/TextDrawing.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kalvero::platform {

void TextDrawing::draw(QPainter& painter, const QString& text, const QRectF& rect,
                       const TextStyle& style) {
    // Keeps the font and pen set below from reaching the caller's later drawing.
    painter.save();
    QFont font = style.font;
    font.setUnderline(style.underline);
    painter.setFont(font);
    painter.setPen(style.color);
    const int flags = static_cast<int>(style.horizontal | Qt::AlignTop) |
                      (style.wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
    painter.drawText(rect, flags, text);
    painter.restore();
}

QSizeF TextDrawing::measure(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    return QSizeF(metrics.horizontalAdvance(text), metrics.height());
}

QSizeF TextDrawing::measure(const QString& text, const QFont& font, double width) {
    const QFontMetricsF metrics(font);
    // The height of 1e6 is just ample room: the width alone decides where lines break.
    return metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).size();
}

}  // namespace kalvero::platform
