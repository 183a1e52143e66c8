/*
 * Checks ApcUserCustom's two jobs: turning a stroke number into a colour, and building key
 * pictures from a fill and a mask. The colour checks use plain numbers, while the picture checks
 * start the UI application first. The resource check swaps an environment variable that the whole
 * process shares, so it puts the saved value back before it ends.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cmath>

#include "platform/ui/UiTestSupport.h"
#include "q3app/KeyboardView/ApcUserCustom.h"

namespace kalvero {
using namespace kalvero::q3;
namespace {

struct StrokeCase {
    int stroke;
    int red;
    int green;
    int blue;
};

// Rounds to the nearest step instead of cutting off, so a component just under a whole step, such
// as 253.9999 / 255, still counts as 254.
int byte(double component) {
    return static_cast<int>(std::lround(component * 255));
}

// The reference points, the band borders and, past the strokes the editor
// offers, components held inside 0-255 where the last band's formula leaves it.
TEST(ApcUserCustomTest, StrokeColoursByBand) {
    // Neighbouring strokes pin each border: 9 is still black and 10 jumps to 0, 100, 255, while
    // 313 and 314 differ by one step per channel. Strokes 1354 and 65535 both end at pure blue.
    const StrokeCase cases[] = {
        {-5, 0, 0, 0},      {0, 0, 0, 0},       {9, 0, 0, 0},       {10, 0, 100, 255},
        {79, 0, 192, 255},  {80, 0, 194, 254},  {149, 89, 211, 4},  {150, 91, 212, 0},
        {219, 251, 200, 0}, {220, 254, 199, 0}, {300, 236, 28, 36}, {313, 234, 1, 41},
        {314, 233, 0, 42},  {789, 126, 0, 255}, {1354, 0, 0, 255},  {65535, 0, 0, 255},
    };
    for (const auto& c : cases) {
        const auto colour = ApcUserCustom::apcStrokeToRGB(c.stroke, 1.0);
        EXPECT_EQ(byte(colour.red), c.red) << c.stroke;
        EXPECT_EQ(byte(colour.green), c.green) << c.stroke;
        EXPECT_EQ(byte(colour.blue), c.blue) << c.stroke;
    }
}

TEST(ApcUserCustomTest, AlphaIsTheCallersUnchanged) {
    for (const double alpha : {0.3, 0.5, 1.0}) {
        EXPECT_EQ(ApcUserCustom::apcStrokeToRGB(150, alpha).alpha, alpha);
    }
}

TEST(ApcUserCustomTest, CompositeKeepsTheMaskShapeOnly) {
    test::uiApplication();
    QImage red(10, 10, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    QImage mask(10, 10, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 5; ++x) {
            mask.setPixelColor(x, y, Qt::black);
        }
    }
    // The mask is opaque for x 0 to 4 only, so pixel 2 stays red and pixel 7 becomes transparent.
    const auto result = ApcUserCustom::compositeImage(red, mask);
    ASSERT_TRUE(result);
    EXPECT_TRUE(test::pixelIs(result->convertToFormat(QImage::Format_ARGB32), 2, 5, Qt::red));
    EXPECT_EQ(result->pixelColor(7, 5).alpha(), 0);
    EXPECT_FALSE(ApcUserCustom::compositeImage(red, QImage()));
}

TEST(ApcUserCustomTest, PicturesNeedTheirResources) {
    test::uiApplication();
    const QTemporaryDir empty;
    const char* old = std::getenv("KALVERO_RESOURCES");
    // Copied before setenv runs, which may invalidate the pointer getenv returned.
    const std::string saved = old != nullptr ? old : "";
    ::setenv("KALVERO_RESOURCES", empty.path().toLocal8Bit().constData(), 1);
    EXPECT_FALSE(ApcUserCustom::createApcImage(ApcUserCustom::apcStrokeToRGB(150, 1.0)));
    EXPECT_FALSE(ApcUserCustom(150).imageSelectBackground());
    ::setenv("KALVERO_RESOURCES", saved.c_str(), 1);
}

}  // namespace
}  // namespace kalvero
