/*
 * Draws the body, the panel and the keytops of a layout as separate pictures. All three start from
 * the same transparent canvas in the size of the body, so they can be laid over each other without
 * offsets. Positions come from the layout in points and are scaled to pixels just before drawing.
 * Edge, panel, skirt and legend colours are derived from the case or keytop colour, with a
 * brightness test choosing the direction of the contrast.
 */
#include "resources/pictures/KeyboardPainter.h"

#include <QFont>
#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <map>

namespace kalvero::pictures {
namespace {

QRectF pixels(const layouts::PointRect& r) {
    const double s = KeyboardPainter::kScale;
    return QRectF(r.x * s, r.y * s, r.width * s, r.height * s);
}

// Lighter or darker by a factor, keeping the hue.
QColor shade(const QColor& colour, double factor) {
    // Clamping keeps bright channels valid: 200 * 1.6 = 320 becomes 255. The result is opaque, as
    // the alpha of the input is not carried over.
    const auto scale = [factor](int value) {
        return std::clamp(static_cast<int>(std::lround(value * factor)), 0, 255);
    };
    return QColor(scale(colour.red()), scale(colour.green()), scale(colour.blue()));
}

// The colour of a token; unknown tokens are drawn black.
QColor byToken(const std::map<std::string, QColor>& colours, const std::string& token) {
    const auto found = colours.find(token);
    // Every table passed in needs a "BLACK" entry, since at() throws without one.
    return found == colours.end() ? colours.at("BLACK") : found->second;
}

// The strip between a rectangle and the one right below it, as wide as both
// share; empty when they do not stand one above the other.
QRectF bridge(const layouts::PointRect& upper, const layouts::PointRect& lower) {
    // The overlap of both spans: 10 to 40 above 20 to 50 gives a strip from 20 to 40.
    const double left = std::max(upper.x, lower.x);
    const double right = std::min(upper.x + upper.width, lower.x + lower.width);
    const double top = upper.y + upper.height;
    if (right <= left || lower.y < top) {
        return {};
    }
    return pixels(layouts::PointRect{left, top, right - left, lower.y - top});
}

// Weighted brightness in whole numbers, with the weights adding up to 1000. The "GRAY2" case
// colour comes to 105858 and counts as dark, while the "GRAY2" keytop colour comes to 141858 and
// counts as light.
bool isDark(const QColor& colour) {
    return colour.red() * 299 + colour.green() * 587 + colour.blue() * 114 < 128 * 1000;
}

}  // namespace

KeyboardPainter::KeyboardPainter(const layouts::KeyboardLayout& layout) : layout_(layout) {}

QImage KeyboardPainter::blank() const {
    const QRectF body = pixels(layout_.body());
    QImage image(static_cast<int>(std::lround(body.width())),
                 static_cast<int>(std::lround(body.height())), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it must be cleared before anything is painted.
    image.fill(Qt::transparent);
    return image;
}

QImage KeyboardPainter::body(const QColor& caseColour) const {
    QImage image = blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is 2 pixels wide and centred on the outline; without the inset its outer half would
    // be cut off at the picture's edge.
    const QRectF outline = QRectF(image.rect()).adjusted(1, 1, -1, -1);
    // A dark case gets a lighter edge and a light case a darker one, so the outline shows on both.
    painter.setPen(QPen(shade(caseColour, isDark(caseColour) ? 1.6 : 0.8), 2));
    painter.setBrush(caseColour);
    painter.drawRoundedRect(outline, 28, 28);
    return image;
}

QImage KeyboardPainter::panel(const QColor& caseColour) const {
    QImage image = blank();
    QPainter painter(&image);
    // The panel edges stay sharp so that a user picture fills it exactly.
    const QColor panel = panelColour(caseColour);
    painter.fillRect(pixels(layout_.panel()), panel);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Unlit LED windows, set off from the panel.
    painter.setBrush(isDark(panel) ? QColor(72, 72, 76) : QColor(24, 24, 24));
    for (const layouts::LayoutLed& led : layout_.leds()) {
        painter.drawRoundedRect(pixels(layout_.ledFrame(led.rect)), 3, 3);
    }
    return image;
}

QImage KeyboardPainter::keytops(const QColor& keytopColour, const Legend& legend,
                                const std::vector<ExtraKey>& extraKeys) const {
    QImage image = blank();
    QPainter painter(&image);
    QFont font;
    font.setPixelSize(11);
    painter.setFont(font);
    for (const layouts::LayoutKey& key : layout_.keys()) {
        std::vector<layouts::PointRect> frames;
        std::vector<layouts::PointRect> tops;
        for (const layouts::UnitRect& r : key.rects) {
            frames.push_back(layout_.keyFrame(r));
            tops.push_back(layout_.keytop(r));
        }
        // Without a legend function the layout's keys stay blank; the extra keys below bring their
        // own text.
        drawKey(painter, frames, tops, keytopColour, legend ? legend(key.usage) : std::string());
    }
    for (const ExtraKey& key : extraKeys) {
        drawKey(painter, {key.frame}, {key.top}, keytopColour, key.legend);
    }
    return image;
}

void KeyboardPainter::drawKey(QPainter& painter, const std::vector<layouts::PointRect>& frames,
                              const std::vector<layouts::PointRect>& tops,
                              const QColor& keytopColour, const std::string& legend) {
    // Keys of several rectangles (the JIS Enter) are bridged into one shape.
    const auto fill = [&painter](const std::vector<layouts::PointRect>& rects,
                                 const QColor& colour) {
        // Each rectangle is joined only to the next one in the list, so they must be listed from
        // top to bottom. For two cells stacked directly, the strip closes 2 points between the
        // frames and 8 between the top faces.
        for (std::size_t i = 0; i < rects.size(); ++i) {
            painter.fillRect(pixels(rects[i]), colour);
            if (i + 1 < rects.size()) {
                painter.fillRect(bridge(rects[i], rects[i + 1]), colour);
            }
        }
    };
    // The skirt goes first, as the top faces are painted over it and leave it visible as a rim.
    fill(frames, skirtColour(keytopColour));
    fill(tops, keytopColour);
    if (legend.empty() || tops.empty()) {
        return;
    }
    // The legend goes on the first rectangle alone, so the order in the layout source decides
    // where it appears on a key of several parts.
    const QRectF face = pixels(tops.front()).adjusted(4, 3, -3, -3);
    // The clip keeps long text on its own key, and save and restore stop it from cutting off the
    // keys drawn next.
    painter.save();
    painter.setClipRect(face);
    painter.setPen(legendColour(keytopColour));
    painter.drawText(face, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     QString::fromStdString(legend));
    painter.restore();
}

QColor KeyboardPainter::caseColour(const std::string& token) {
    static const std::map<std::string, QColor> colours = {
        {"BLACK", QColor(38, 38, 40)},    {"GRAY2", QColor(104, 106, 110)},
        {"WHITE", QColor(232, 232, 228)}, {"IVORY", QColor(226, 216, 190)},
        {"BROWN", QColor(104, 74, 54)},   {"BLUEGRAY", QColor(92, 108, 128)}};
    return byToken(colours, token);
}

QColor KeyboardPainter::panelColour(const QColor& caseColour) {
    // The panel is darker than the case either way, but a light case needs a smaller step.
    return shade(caseColour, isDark(caseColour) ? 0.6 : 0.92);
}

QColor KeyboardPainter::keytopColour(const std::string& token) {
    static const std::map<std::string, QColor> colours = {
        {"BLACK", QColor(52, 52, 55)},    {"GRAY2", QColor(140, 142, 146)},
        {"WHITE", QColor(246, 246, 242)}, {"IVORY", QColor(238, 228, 204)},
        {"BROWN", QColor(128, 92, 66)},   {"BLUEGRAY", QColor(112, 128, 150)}};
    return byToken(colours, token);
}

QColor KeyboardPainter::skirtColour(const QColor& keytopColour) {
    return shade(keytopColour, 0.8);
}

QColor KeyboardPainter::legendColour(const QColor& keytopColour) {
    // Follows the keytop rather than the case, so "GRAY2" keys get dark text although their case
    // counts as dark.
    return isDark(keytopColour) ? QColor(225, 225, 225) : QColor(40, 40, 40);
}

}  // namespace kalvero::pictures
