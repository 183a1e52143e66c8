#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "CommonSource/Controls/DropShadow.h"
#include "CommonSource/Controls/LayerShadowView.h"
#include "CommonSource/Controls/SystemColor.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTView.h"
#include "ControlsTestSupport.h"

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

// The largest difference of one channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b) {
    const QImage left = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto* l = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            largest = std::max({largest, std::abs(qAlpha(l[x]) - qAlpha(r[x])),
                                std::abs(qRed(l[x]) - qRed(r[x])),
                                std::abs(qGreen(l[x]) - qGreen(r[x])),
                                std::abs(qBlue(l[x]) - qBlue(r[x]))});
        }
    }
    return largest;
}

// A box's shadow stretched from a small box's must be the picture blurred at
// the box's whole size, as it was made before: at most one level apart in any
// channel, should the half-size blur's rounding ever land apart. A small box
// that leaves out part of the blur's reach, or meets the half-size grid
// otherwise than the whole box, lands several levels apart.
constexpr int kTolerance = 1;

class BoxShadow : public test::ControlsTest {};

// What a themed view and its shadow show at sizes a corner drag passes
// through (odd and even, a small view too), in both themes, with all its
// corners round and with only the top ones: the parent's picture beside the
// view's own outline blurred whole under the view, as the shadow was drawn
// before.
TEST_F(BoxShadow, AViewOverItsStretchedShadowLooksAsOverItsOutlineBlurredWhole) {
    const QSize sizes[] = {{1000, 680}, {1163, 783}, {1443, 924}, {40, 30}};
    for (const AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        useTheme(theme);
        for (const roundCorner corner : {roundCorner::all, roundCorner::top}) {
            for (const QSize size : sizes) {
                SCOPED_TRACE(::testing::Message()
                             << (theme == AppTheme::Dark ? "dark " : "light ") << size.width()
                             << "x" << size.height() << " corners " << static_cast<int>(corner));
                QWidget parent;
                parent.resize(size + QSize(40, 40));
                ZTView view(&parent, QRect(QPoint(20, 20), size), corner, true);
                // The view's shadow is the parent's other child (it has no
                // meta-object of its own to find it by).
                LayerShadowView* shadowView = nullptr;
                for (QObject* child : parent.children()) {
                    if (auto* found = dynamic_cast<LayerShadowView*>(child)) {
                        shadowView = found;
                    }
                }
                ASSERT_NE(shadowView, nullptr);

                QImage outline(size, QImage::Format_ARGB32_Premultiplied);
                outline.fill(Qt::transparent);
                view.render(&outline, QPoint(), QRegion(), {});
                const QImage whole = DropShadow::of(
                    outline, Theme::color(SystemColor::gray, SystemColor::black), 3.0);
                ASSERT_EQ(shadowView->size(), whole.size());
                QImage before(parent.size(), QImage::Format_ARGB32_Premultiplied);
                before.fill(Qt::transparent);
                {
                    QPainter painter(&before);
                    painter.drawImage(shadowView->pos(), whole);
                    painter.drawImage(view.pos(), outline);
                }

                QImage drawn(parent.size(), QImage::Format_ARGB32_Premultiplied);
                drawn.fill(Qt::transparent);
                parent.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
                const int difference = largestDifference(drawn, before);
                std::cout << "[ shadow  ] " << (theme == AppTheme::Dark ? "dark" : "light") << ' '
                          << size.width() << 'x' << size.height() << " corners "
                          << static_cast<int>(corner) << ": largest difference " << difference
                          << '\n';
                EXPECT_LE(difference, kTolerance);
            }
        }
    }
}

// At a pixel ratio of 2 (the wide blur) and with a narrow blur, a box's
// shadow painted from `ofBox` is `of` of the whole box's picture.
TEST(DropShadow, ABoxShadowPaintedAtAnySizeIsTheWholeBoxBlurred) {
    const struct {
        double ratio;
        double radius;
        QSize pixels;
    } cases[] = {{2, 3, {2001, 1360}}, {2, 3, {2326, 1566}}, {1, 1, {1163, 783}}};
    QColor colour(Qt::black);
    colour.setAlphaF(0.6F);
    const auto shape = [](QPainter& painter, const QRectF& box) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(
            [&] {
                QPainterPath path;
                path.addRoundedRect(box, 12, 12);
                return path;
            }(),
            Qt::white);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pixels.width() << "x" << c.pixels.height() << " at "
                                          << c.ratio << ", radius " << c.radius);
        QImage picture(c.pixels, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        picture.setDevicePixelRatio(c.ratio);
        {
            QPainter painter(&picture);
            shape(painter, QRectF(QPointF(), QSizeF(c.pixels) / c.ratio));
        }
        const QImage whole = DropShadow::of(picture, colour, c.radius);

        const QImage small = DropShadow::ofBox(c.pixels, c.ratio, 12, shape, colour, c.radius);
        EXPECT_LT(small.width(), whole.width() / 4);
        QImage drawn(whole.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        drawn.setDevicePixelRatio(c.ratio);
        {
            QPainter painter(&drawn);
            DropShadow::paintBox(painter, QRectF(QPointF(), QSizeF(whole.size()) / c.ratio), small);
        }
        const int difference = largestDifference(drawn, whole);
        std::cout << "[ shadow  ] ratio " << c.ratio << " radius " << c.radius << ' '
                  << c.pixels.width() << 'x' << c.pixels.height() << ": largest difference "
                  << difference << '\n';
        EXPECT_LE(difference, kTolerance);
    }
}

}  // namespace
}  // namespace kalvero
