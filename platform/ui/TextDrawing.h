#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace kalvero::platform {

struct TextStyle {
    QFont font;
    QColor color;
    bool underline = false;
    Qt::Alignment horizontal = Qt::AlignLeft;
    bool wrap = true;
};

// Text drawn into a rectangle starts at the rectangle's top edge and wraps at
// its width, as the layouts expect; rectangles are in the painter's (top-left)
// coordinates.
class TextDrawing {
  public:
    static void draw(QPainter& painter, const QString& text, const QRectF& rect,
                     const TextStyle& style);
    // The size the text takes on one line.
    static QSizeF measure(const QString& text, const QFont& font);
    // The size the text takes when wrapped at `width`.
    static QSizeF measure(const QString& text, const QFont& font, double width);
};

}  // namespace kalvero::platform
