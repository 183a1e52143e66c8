#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "CommonSource/Controls/DropShadow.h"

namespace kalvero {
namespace {

// An opaque block's shadow: the colour under the block, half of it at the
// block's edge, fading smoothly to a trace at the padding's outer edge, on both the wide (half-size) and the
// narrow blur paths.
TEST(DropShadow, SoftEdgeAroundTheSilhouetteInTheColour) {
    const struct {
        double ratio;
        double radius;
    } cases[] = {{2, 5}, {1, 1}};
    QColor colour(Qt::black);
    colour.setAlphaF(0.8F);
    const int full = qRound(0.8 * 255);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        QImage block(120, 80, QImage::Format_ARGB32);
        block.fill(Qt::white);
        block.setDevicePixelRatio(c.ratio);
        const QImage shadow = DropShadow::of(block, colour, c.radius);
        const int pad = DropShadow::padding(c.radius, c.ratio);
        ASSERT_EQ(shadow.size(), block.size() + QSize(2 * pad, 2 * pad));
        EXPECT_EQ(shadow.devicePixelRatio(), c.ratio);

        const int middle = shadow.height() / 2;
        const QRgb centre = shadow.pixel(shadow.width() / 2, middle);
        EXPECT_NEAR(qAlpha(centre), full, 2);
        EXPECT_EQ(qRed(centre), 0);
        EXPECT_LT(qAlpha(shadow.pixel(0, middle)), full / 6);
        EXPECT_NEAR(qAlpha(shadow.pixel(pad, middle)), full / 2, full / 5);
        // No step or ring: coverage never drops going inward across the edge.
        for (int x = 1; x < 2 * pad; ++x) {
            EXPECT_GE(qAlpha(shadow.pixel(x, middle)), qAlpha(shadow.pixel(x - 1, middle)))
                << "at " << x;
        }
    }
}

}  // namespace
}  // namespace kalvero
