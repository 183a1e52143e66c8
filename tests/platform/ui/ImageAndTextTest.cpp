/*
 * Loads and draws real pictures to check the interface's image and text helpers. Pictures are
 * judged by pixel ratio, size and single pixels, text by its measured size and by which rows of a
 * white canvas hold ink. Each test runs through the fixture, which asks for the UI application
 * first, as Qt needs one before fonts are used.
 */
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <string>

#include "platform/core/TempFolder.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/TextDrawing.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiTestSupport.h"

using kalvero::platform::ImageLibrary;
using kalvero::platform::TextDrawing;
using kalvero::platform::UiFont;

namespace {

class ImageAndTextTest : public ::testing::Test {
  protected:
    void SetUp() override { kalvero::test::uiApplication(); }
};

TEST_F(ImageAndTextTest, DoubledNamesLoadAtPixelRatioTwo) {
    // The mark counts only at the end of the file name, before its last extension if it has one: a
    // folder called "dir@2x" does not count, nor does "@2x" followed by ".x.png".
    const struct {
        const char* name;
        double ratio;
    } cases[] = {{"icon-close@2x.png", 2.0}, {"icon@2x", 2.0},       {"Q3_Panel_Scroll_L.png", 1.0},
                 {"dir@2x/plain.png", 1.0},  {"name@2x.x.png", 1.0}, {"@2x.png", 2.0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ImageLibrary::pixelRatioOfName(c.name), c.ratio) << c.name;
    }

    kalvero::platform::TempFolder folder;
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const std::string path = folder.path() + "/wide@2x.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));
    const auto loaded = ImageLibrary::load(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->devicePixelRatio(), 2.0);
    // 40 x 20 stored pixels at ratio 2 lay out as 20 x 10.
    EXPECT_EQ(loaded->deviceIndependentSize(), QSizeF(20, 10));
    EXPECT_FALSE(ImageLibrary::load(folder.path() + "/missing.png"));
}

// The build renders every icon in both theme folders: dark ink is white.
TEST_F(ImageAndTextTest, ThemedPicturesComeFromTheirThemeFolder) {
    const auto light = ImageLibrary::themed("icon-close@2x.png", false);
    const auto dark = ImageLibrary::themed("icon-close@2x.png", true);
    ASSERT_TRUE(light && dark);
    EXPECT_EQ(light->size(), QSize(40, 40));
    // The cross passes through the centre.
    EXPECT_EQ(dark->pixelColor(20, 20).rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(light->pixelColor(20, 20).rgb(), QColor(103, 103, 103).rgb());
    EXPECT_FALSE(ImageLibrary::themed("no-such-picture.png", true));
}

TEST_F(ImageAndTextTest, TextStartsAtTheTopAndIsMeasured) {
    const QFont font = UiFont::system(20);
    EXPECT_EQ(font.pixelSize(), 20);
    const QSizeF one = TextDrawing::measure("KALVERO", font);
    const QSizeF two = TextDrawing::measure("KALVERO KALVERO", font);
    EXPECT_GT(one.width(), 0);
    EXPECT_GT(two.width(), one.width());
    // At 1.2 times the width of one word the second no longer fits beside it, so the text wraps;
    // two lines must exceed 1.5 times the height of one.
    EXPECT_GT(TextDrawing::measure("KALVERO KALVERO", font, one.width() * 1.2).height(),
              one.height() * 1.5);

    QImage canvas(200, 100, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    {
        // The inner block ends the painter before the canvas is read.
        QPainter painter(&canvas);
        kalvero::platform::TextStyle style{font, Qt::black};
        TextDrawing::draw(painter, "MMMM", QRectF(0, 0, 200, 100), style);
    }
    auto inkInRows = [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                if (canvas.pixelColor(x, y).lightness() < 128) {
                    return true;
                }
            }
        }
        return false;
    };
    // A 20-pixel line at the top keeps its ink above row 40; centred in the 100 rows it would
    // reach row 50 and fail the second check.
    EXPECT_TRUE(inkInRows(0, 30));
    EXPECT_FALSE(inkInRows(40, 100));
}

}  // namespace
