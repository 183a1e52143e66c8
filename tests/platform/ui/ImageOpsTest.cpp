/*
 * Checks blurring, cropping and cached loading of pictures on small images made in the tests. The
 * blur is held to properties that can be worked out without a reference picture: flat colour stays
 * flat, a step follows the normal distribution, and both axes agree. Cropping is checked through
 * both the rectangle it computes and the size of the picture it cuts. The cache test works on a
 * real file and depends on its order: load, load again, replace, remove.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/ui/GaussianBlur.h"
#include "platform/ui/ImageCrop.h"
#include "platform/ui/PictureCache.h"

namespace kalvero::platform {
namespace {

// True for an image without pixels too, so callers must check the size separately.
bool everyPixelIs(const QImage& image, QRgb expected) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != expected) {
                return false;
            }
        }
    }
    return true;
}

TEST(GaussianBlur, UniformPictureStaysUniformAtAnySize) {
    // A blur far wider than the picture included: the edges repeat, nothing
    // darkens or fades at the borders.
    const struct {
        QSize size;
        double sigma;
        QColor colour;
    } cases[] = {{{64, 48}, 1.0, QColor(200, 30, 90)},
                 {{64, 48}, 10.0, QColor(0, 128, 255)},
                 {{7, 5}, 100.0, QColor(255, 255, 255)},
                 {{1, 1}, 50.0, QColor(10, 20, 30, 128)}};
    for (const auto& c : cases) {
        QImage image(c.size, QImage::Format_ARGB32_Premultiplied);
        image.fill(c.colour);
        const QImage blurred = GaussianBlur::apply(image, c.sigma);
        EXPECT_EQ(blurred.size(), c.size);
        // Compared with the pixel read back from the source, not with the colour asked for:
        // premultiplied storage rounds translucent colours, such as the one with alpha 128, before
        // any blur happens.
        EXPECT_TRUE(everyPixelIs(blurred, image.pixel(0, 0)))
            << c.size.width() << "x" << c.size.height() << " sigma " << c.sigma;
    }
}

TEST(GaussianBlur, StepEdgeFollowsTheNormalDistributionOfSigma) {
    // Black left half, white right half, the edge at x = 199.5: a pixel d
    // from the edge takes Φ(d / sigma) of white (Φ the normal distribution).
    const auto phi = [](double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); };
    for (const double sigma : {4.0, 12.0, 30.0}) {
        QImage image(400, 8, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        // The temporary painter ends with this statement, so the image is complete when the blur
        // reads it.
        QPainter(&image).fillRect(200, 0, 200, 8, Qt::white);
        const QImage blurred = GaussianBlur::apply(image, sigma);
        const int s = static_cast<int>(sigma);
        // With sigma 4, s is 4 and pixel 204 lies 4.5 from the edge: Φ(4.5 / 4) is about 0.87, a
        // level near 222. Pixel 195 lies as far on the black side and takes the remainder, about
        // 33. Even at sigma 30 the picture's ends are more than six sigmas from the edge, so they
        // do not disturb the levels.
        const double level = phi((s + 0.5) / sigma) * 255;
        EXPECT_NEAR(qRed(blurred.pixel(200 + s, 4)), level, 4) << sigma;
        EXPECT_NEAR(qRed(blurred.pixel(199 - s, 4)), 255 - level, 4) << sigma;
        EXPECT_EQ(qAlpha(blurred.pixel(200, 4)), 255);
    }
}

TEST(GaussianBlur, BothAxesBlurAlike) {
    // Blurring the transposed picture gives the transposed blur: the rows and
    // the columns go through the same passes, whichever way they are done. A
    // few levels of rounding apart at most, as the axes are blurred in turn.
    QImage image(120, 90, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Widths grow from 3 to 14 while heights shrink from 9 to 4, and hue and alpha change with
    // each rectangle, so swapped axes or mixed channels would show.
    for (int i = 0; i < 12; ++i) {
        painter.fillRect((i * 37) % 110, (i * 53) % 80, 3 + i, 9 - i / 2,
                         QColor::fromHsv(i * 30, 220, 240, 100 + i * 12));
    }
    // This painter stays in scope to the end of the test, so it has to be ended by hand before the
    // image is read.
    painter.end();
    // Maps (x, y) to (y, x), which turns the 120 x 90 picture into 90 x 120.
    const QTransform transpose(0, 1, 1, 0, 0, 0);
    for (const double sigma : {1.5, 6.0, 40.0}) {
        const QImage one = GaussianBlur::apply(image, sigma).transformed(transpose);
        const QImage other = GaussianBlur::apply(image.transformed(transpose), sigma);
        ASSERT_EQ(one.size(), other.size());
        int worst = 0;
        for (int y = 0; y < one.height(); ++y) {
            for (int x = 0; x < one.width(); ++x) {
                const QRgb a = one.pixel(x, y);
                const QRgb b = other.pixel(x, y);
                // One shift for each 8-bit channel of the pixel: blue, green, red, alpha.
                for (const int shift : {0, 8, 16, 24}) {
                    worst = std::max(worst,
                                     std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
                }
            }
        }
        EXPECT_LE(worst, 2) << "sigma " << sigma;
    }
}

TEST(GaussianBlur, NoBlurReturnsThePictureUnchanged) {
    // The other pixels are left uninitialised, so only the one set here may be compared.
    QImage image(3, 2, QImage::Format_RGB32);
    image.setPixel(1, 1, qRgb(1, 2, 3));
    // NaN compares false with everything, so a check for sigma <= 0 alone would let it through.
    // The format is converted even when nothing is blurred.
    for (const double sigma : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        const QImage result = GaussianBlur::apply(image, sigma);
        EXPECT_EQ(result.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(result.pixel(1, 1), qRgb(1, 2, 3));
    }
}

TEST(ImageCrop, MakesTheRectangleIntegralAndKeepsItInsideThePicture) {
    const QImage image(800, 400, QImage::Format_ARGB32);
    // Fractions round outwards: 10.5 to 15.6 becomes 10 to 16, six pixels. Then the picture's
    // bounds cut: a top of -2 with height 404 ends at 402, leaving 0 to 400.
    const struct {
        QRectF rect;
        QRect expected;
    } cases[] = {
        {{198, -2, 404, 404}, {198, 0, 404, 400}},
        {{10.5, 10.2, 5.1, 5}, {10, 10, 6, 6}},
        {{-50, -50, 2000, 2000}, {0, 0, 800, 400}},
        {{0, 0, 800, 400}, {0, 0, 800, 400}},
    };
    for (const auto& c : cases) {
        const auto cut = ImageCrop::apply(image, c.rect);
        ASSERT_TRUE(cut.has_value());
        EXPECT_EQ(ImageCrop::integralInside(c.rect, image.size()), c.expected);
        EXPECT_EQ(cut->size(), c.expected.size());
    }
}

TEST(ImageCrop, NothingLeftOfThePictureIsNone) {
    const QImage image(20, 10, QImage::Format_ARGB32);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // In turn: wholly to the right, wholly above (it ends at y = -5), not a number, and inside but
    // empty.
    for (const QRectF& rect :
         {QRectF(30, 0, 5, 5), QRectF(0, -9, 5, 4), QRectF(nan, 0, 5, 5), QRectF(2, 2, 0, 0)}) {
        EXPECT_FALSE(ImageCrop::apply(image, rect).has_value());
    }
    EXPECT_FALSE(ImageCrop::apply(QImage(), QRectF(0, 0, 1, 1)).has_value());
}

// A picture is decoded once while its file stays as it was, and read again
// when the file is replaced (same name and size, a new modification time) or
// removed.
TEST(PictureCache, KeepsAPictureUntilItsFileChanges) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath("Panel@2x.png").toStdString();
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString(path)));

    PictureCache cache;
    const auto first = cache.load(path);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->devicePixelRatio(), 2.0);
    const auto again = cache.load(path);
    ASSERT_TRUE(again.has_value());
    // Copies of a QImage share its cache key, while a newly decoded image gets its own, so equal
    // keys show that the file was not decoded twice.
    EXPECT_EQ(again->cacheKey(), first->cacheKey());

    const auto written = std::filesystem::last_write_time(path);
    QImage blue(4, 4, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(QString::fromStdString(path)));
    // Both saves can fall within the file system's time resolution; moving the time on by a second
    // makes the change certain to be visible.
    std::filesystem::last_write_time(path, written + std::chrono::seconds(1));
    const auto replaced = cache.load(path);
    ASSERT_TRUE(replaced.has_value());
    EXPECT_EQ(replaced->pixel(0, 0), QColor(Qt::blue).rgb());

    std::filesystem::remove(path);
    // The picture was loaded from this path just before, so this shows that a cached copy does not
    // outlive its file.
    EXPECT_FALSE(cache.load(path).has_value());
    EXPECT_FALSE(cache.load(folder.filePath("none.png").toStdString()).has_value());
}

}  // namespace
}  // namespace kalvero::platform
