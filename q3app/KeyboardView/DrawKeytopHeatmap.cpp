/*
 * Colours the buttons by how often they were struck, using counters read from the keyboard's RAM.
 * The draw call goes through the key list twice: the first pass finds the highest and the lowest
 * non-zero count, the second scales each count between them and paints a disc. Colours are
 * therefore relative to this keyboard's own counts, not to a fixed scale.
 */
#include "q3app/KeyboardView/DrawKeytopHeatmap.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "platform/ui/QtGeometry.h"
#include "q3app/KeyboardView/KeytopGeometry.h"

namespace kalvero::q3 {
namespace {

constexpr int kCounterPage = 128;

// The key's stroke counter; keys outside the table have none (0).
std::uint32_t counterOf(const KeyboardEntryQ3& keyboard, const KeytopEntryQ3& key) {
    const int index = key.tableIndex();
    if (index < 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(
        keyboard.RefMemoryMapDWord(Q3_MemorySurface::RAM, kCounterPage, index));
}

}  // namespace

DrawKeytopHeatmap::DrawKeytopHeatmap(std::shared_ptr<KeyboardEntryQ3> keyboard)
    : keyboard(std::move(keyboard)) {}

void DrawKeytopHeatmap::draw(QPainter& painter, const QRectF& bounds) const {
    std::uint32_t maximum = 0;
    // Starting at the largest value lets the first non-zero count replace it.
    std::uint32_t minimum = std::numeric_limits<std::uint32_t>::max();
    for (const auto& key : keyboard->keytopList) {
        if (key.type != KeytopEntryType::Button) {
            continue;
        }
        const std::uint32_t c = counterOf(*keyboard, key);
        maximum = std::max(maximum, c);
        // Unused keys get no disc, so a zero must not stretch the low end of the scale.
        if (c > 0) {
            minimum = std::min(minimum, c);
        }
    }
    if (maximum == 0) {
        return;
    }
    painter.save();
    keytop::paintUpwards(painter, bounds.height());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const auto& key : keyboard->keytopList) {
        const std::uint32_t c = key.type == KeytopEntryType::Button ? counterOf(*keyboard, key) : 0;
        if (c == 0 || key.keytop.empty()) {
            continue;
        }
        double red = 0;
        double blue = 0;
        // With equal counts the division below would be by zero; red and blue stay 0 and the discs
        // are green.
        if (maximum != minimum) {
            // The ratio runs from 0 to 2 with green at 1. With a minimum of 10 and a maximum of
            // 110, a count of 35 gives 0.5: blue 127.5, red 0, green 127.5.
            const double t = 2.0 * (static_cast<double>(c) - minimum) / (maximum - minimum);
            red = std::max((t - 1) * 255, 0.0);
            blue = std::max((1 - t) * 255, 0.0);
        }
        const double green = 255 - red - blue;
        painter.setBrush(QColor::fromRgbF(static_cast<float>(red / 255),
                                          static_cast<float>(green / 255),
                                          static_cast<float>(blue / 255), 127.0F / 255));
        // A key top may have several rectangles; the disc is centred on their union.
        QRectF area;
        for (const auto& rect : key.keytop) {
            area = area.isNull() ? platform::toQRectF(rect) : area.united(platform::toQRectF(rect));
        }
        const double w = heatmapEllipseW;
        painter.drawEllipse(QRectF(area.center().x() - w / 2, area.center().y() - w / 2, w, w));
    }
    painter.restore();
}

}  // namespace kalvero::q3
