/*
 * Tests how MouseBodyImage picks, decodes and composes the mouse pictures for a given LED or
 * sensor state. Most tests build small picture sets in memory, encoded as PNG under the file names
 * the definition would give. Ready-made pictures are told apart by their width, composed ones by
 * the colour of single pixels. One test loads the shipped mouse definition and compares both kinds
 * of picture at the same points.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cstdlib>

#include "CommonSource/XML/AppUtilDefinitions.h"
#include "CommonSource/XML/MouseImage.h"
#include "platform/ui/QtColor.h"
#include "q2app/FunctionTab/MouseBodyImage.h"

namespace kalvero::q2 {
namespace {

// Encodes in memory. The format has to be named, because a buffer has no file name from which
// QImage could tell it.
std::string png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Every named picture of the definition is a different width, so a picture
// tells which name it was found under.
MouseImage numberedPictures() {
    MouseImage images;
    int width = 1;
    for (const auto& field : MouseProfile::TabBodyImagePaths::fields()) {
        const std::string name = std::string(field.element) + ".png";
        // The field table gives a member pointer for each picture name, so a newly added field is
        // filled here without a change. The file name is the element's name plus ".png".
        images.imagefiles.*(field.path) = name;
        // Widths run 1, 2, 3 and so on, so no picture has width 0, which found() uses for none.
        QImage picture(width++, 1, QImage::Format_ARGB32);
        picture.fill(Qt::black);
        images.deviceimages[name] = png(picture);
    }
    return images;
}

// The width of the picture found, or 0 for none.
int found(const std::optional<QImage>& picture) {
    return picture ? picture->width() : 0;
}

// Looks the picture up directly by file name, past the choice by state, and so gives the width
// that the choice is compared with.
int widthOf(const MouseBodyImage& images, const std::string& element) {
    return found(images.picture(element + ".png"));
}

TEST(MouseBodyImage, ReadyMadePicturesByState) {
    const MouseBodyImage images(numberedPictures());
    struct Case {
        LedColor colour;
        Indicator indicator;
        Logo logo;
        const char* element;
    };
    // Both LEDs on gives the plain colour picture, one alone the Logo or Indi variant. Both off
    // gives LedTabOff whatever the colour, and so does the colour Off with both on. Water is
    // called Cyan in the picture names.
    const Case cases[] = {
        {LedColor::Red, Indicator::Enable, Logo::Enable, "LedTabRed"},
        {LedColor::Water, Indicator::Disable, Logo::Enable, "LedTabLogoCyan"},
        {LedColor::Water, Indicator::Enable, Logo::Disable, "LedTabIndiCyan"},
        {LedColor::White, Indicator::Enable, Logo::Disable, "LedTabIndiWhite"},
        {LedColor::Purple, Indicator::Enable, Logo::Enable, "LedTabPurple"},
        {LedColor::Yellow, Indicator::Disable, Logo::Enable, "LedTabLogoYellow"},
        {LedColor::Off, Indicator::Enable, Logo::Enable, "LedTabOff"},
        {LedColor::Blue, Indicator::Disable, Logo::Disable, "LedTabOff"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(found(images.imageLedIntegrated(c.colour, c.indicator, c.logo)),
                  widthOf(images, c.element))
            << c.element;
    }
    // A colour number outside the known ones gives no picture at all, not the LedTabOff one.
    EXPECT_FALSE(
        images.imageLedIntegrated(static_cast<LedColor>(8), Indicator::Enable, Logo::Enable));
}

// A picture is decoded on its first lookup only; later lookups share it.
TEST(MouseBodyImage, EachPictureIsDecodedOnce) {
    const MouseBodyImage images(numberedPictures());
    EXPECT_EQ(images.decodedCount(), 0u);
    const auto first = images.imageSensorTab(LoD::LoD_2mm);
    ASSERT_TRUE(first);
    for (int lookup = 0; lookup < 100; ++lookup) {
        const auto again = images.imageSensorTab(LoD::LoD_2mm);
        ASSERT_TRUE(again);
        // Copies of a QImage keep the same cacheKey while they share their data; a second decoding
        // would produce a new key.
        EXPECT_EQ(again->cacheKey(), first->cacheKey());
        images.imageLedIntegrated(LedColor::Red, Indicator::Enable, Logo::Enable);
    }
    // One sensor picture and one LED picture, although each was asked for a hundred times or more.
    EXPECT_EQ(images.decodedCount(), 2u);
}

// The shorter distance, 2 mm, belongs to the Low picture and 3 mm to the High one.
TEST(MouseBodyImage, SensorPictureByLiftOffDistance) {
    const MouseBodyImage images(numberedPictures());
    EXPECT_EQ(found(images.imageSensorTab(LoD::LoD_2mm)), widthOf(images, "SensorTabLoDLow"));
    EXPECT_EQ(found(images.imageSensorTab(LoD::LoD_3mm)), widthOf(images, "SensorTabLoDHigh"));
}

TEST(MouseBodyImage, AnEmptyCacheOrAnEmptyNameGivesNone) {
    const MouseBodyImage empty;
    EXPECT_FALSE(empty.imageSensorTab(LoD::LoD_2mm));
    EXPECT_FALSE(empty.imageLedIntegrated(LedColor::Red, Indicator::Enable, Logo::Enable));
    EXPECT_FALSE(empty.imageLedAlpha(LedColor::Red, Indicator::Enable, Logo::Enable));
    EXPECT_FALSE(empty.composesLedPicture());

    MouseImage named = numberedPictures();
    // Only the name is cleared; the picture's bytes stay in deviceimages. The lookup must
    // therefore fail on the empty name.
    named.imagefiles.ledTabLogoCyan.clear();
    named.imagefiles.ledTabAlpha.clear();
    // Here the name is found but its bytes are no PNG, so a failed decoding has to end as none
    // too.
    named.deviceimages["LedTabRed.png"] = "no picture";
    const MouseBodyImage images(named);
    EXPECT_FALSE(images.imageLedIntegrated(LedColor::Water, Indicator::Disable, Logo::Enable));
    EXPECT_FALSE(images.composesLedPicture());
    EXPECT_FALSE(images.imageLedIntegrated(LedColor::Red, Indicator::Enable, Logo::Enable));
}

// A 600 × 400 body, opaque dark blue except its two LED windows.
MouseImage alphaBody() {
    QImage body(600, 400, QImage::Format_ARGB32);
    body.fill(QColor(10, 20, 90));
    QPainter painter(&body);
    // Source mode replaces the pixels including their alpha. The default mode would blend a
    // transparent colour over the body and leave it opaque.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Windows at y 260 and 95 from the bottom, 30 high.
    painter.fillRect(QRect(430, 400 - 290, 90, 30), Qt::transparent);
    painter.fillRect(QRect(430, 400 - 125, 90, 30), Qt::transparent);
    // Painting has to be finished before the image is encoded below.
    painter.end();
    MouseImage images;
    images.imagefiles.ledTabAlpha = "alpha.png";
    images.deviceimages["alpha.png"] = png(body);
    return images;
}

TEST(MouseBodyImage, ComposedPictureShowsTheColourThroughTheWindows) {
    const MouseBodyImage images(alphaBody());
    ASSERT_TRUE(images.composesLedPicture());
    // Points in the middle of the windows: x = 430 + 45, y = 125 for the indicator and 290 for the
    // logo. The third point lies on the opaque body and must keep its colour.
    const QPoint indicator(475, 400 - 275), logo(475, 400 - 110), body(100, 100);
    const QColor grey(119, 119, 119);
    struct Case {
        LedColor colour;
        Indicator indicatorSwitch;
        Logo logoSwitch;
        QColor indicatorPixel, logoPixel;
    };
    // An LED that is switched off shows the same grey 119 as the colour Off, each window by its
    // own switch. White is drawn as 240, not 255.
    const Case cases[] = {
        {LedColor::Red, Indicator::Enable, Logo::Enable, QColor(255, 0, 0), QColor(255, 0, 0)},
        {LedColor::Water, Indicator::Enable, Logo::Disable, QColor(0, 255, 255), grey},
        {LedColor::Purple, Indicator::Disable, Logo::Enable, grey, QColor(255, 0, 255)},
        {LedColor::Green, Indicator::Disable, Logo::Disable, grey, grey},
        {LedColor::Off, Indicator::Enable, Logo::Enable, grey, grey},
        {LedColor::White, Indicator::Enable, Logo::Enable, QColor(240, 240, 240),
         QColor(240, 240, 240)},
    };
    for (const Case& c : cases) {
        const auto picture = images.imageLedAlpha(c.colour, c.indicatorSwitch, c.logoSwitch);
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->size(), QSize(600, 400));
        EXPECT_EQ(picture->pixelColor(indicator), c.indicatorPixel) << rawValue(c.colour);
        EXPECT_EQ(picture->pixelColor(logo), c.logoPixel) << rawValue(c.colour);
        EXPECT_EQ(picture->pixelColor(body), QColor(10, 20, 90));
    }
}

// The shipped mouse definition's pictures: its LEDs lie under the body's two
// windows, and each ready-made picture shows its state there.
TEST(MouseBodyImage, TheShippedPicturesAgreeWithTheWindows) {
    const char* resources = std::getenv("KALVERO_RESOURCES");
    ASSERT_TRUE(resources);
    MouseProfile profile;
    const std::string path = std::string(resources) + "/Profile/KM10A14B.mou";
    ASSERT_EQ(kalvero::AppUtil::loadProfile(path, profile, "Profile.xml"),
              kalvero::AppError::NoError);
    // LoadMouseTabImages takes no path argument, so the profile is given its own before the call.
    profile.profilePath = path;
    MouseImage loaded;
    ASSERT_EQ(profile.LoadMouseTabImages(loaded), kalvero::AppError::NoError);
    const MouseBodyImage images(loaded);
    ASSERT_TRUE(images.composesLedPicture());
    // The same distances from the bottom as in the made-up body, 275 and 110, in a picture 560
    // high: rows 285 and 450.
    const QPoint indicator(475, 560 - 275), logo(475, 560 - 110);
    // An unlit LED is this near-black in the ready-made pictures but grey 119 in composed ones, so
    // the two kinds agree on lit LEDs only.
    const QColor dark(30, 30, 32);
    // Covers the lit colours. Off cannot be among them, because its ready-made picture shows the
    // dark tone, checked below, and not its draw colour.
    for (int number = 0; number <= 6; ++number) {
        const auto colour = static_cast<LedColor>(number);
        const QColor lit = platform::toQColor(MouseBodyImage::drawColor(colour));
        const auto composed = images.imageLedAlpha(colour, Indicator::Enable, Logo::Disable);
        const auto ready = images.imageLedIntegrated(colour, Indicator::Enable, Logo::Disable);
        ASSERT_TRUE(composed && ready) << number;
        EXPECT_EQ(composed->pixelColor(indicator), lit) << number;
        EXPECT_EQ(composed->pixelColor(logo), QColor(119, 119, 119)) << number;
        EXPECT_EQ(ready->pixelColor(indicator), lit) << number;
        EXPECT_EQ(ready->pixelColor(logo), dark) << number;
        // The opposite switch setting, so that the logo window is also seen lit.
        const auto logoOnly = images.imageLedIntegrated(colour, Indicator::Disable, Logo::Enable);
        ASSERT_TRUE(logoOnly);
        EXPECT_EQ(logoOnly->pixelColor(logo), lit) << number;
    }
    const auto off = images.imageLedIntegrated(LedColor::Off, Indicator::Enable, Logo::Enable);
    ASSERT_TRUE(off);
    EXPECT_EQ(off->pixelColor(indicator), dark);
    EXPECT_TRUE(images.imageSensorTab(LoD::LoD_3mm));
}

TEST(MouseBodyImage, DrawColours) {
    // The last row is a number outside the known colours: drawColor falls back to the grey of
    // White, where imageLedIntegrated gives no picture.
    const std::pair<LedColor, platform::Color> table[] = {
        {LedColor::Red, platform::Color::fromBytes(255, 0, 0, 1)},
        {LedColor::Purple, platform::Color::fromBytes(255, 0, 255, 1)},
        {LedColor::Water, platform::Color::fromBytes(0, 255, 255, 1)},
        {LedColor::Off, platform::Color::grey(119, 1)},
        {LedColor::White, platform::Color::grey(240, 1)},
        {static_cast<LedColor>(9), platform::Color::grey(240, 1)},
    };
    for (const auto& [colour, expected] : table) {
        EXPECT_EQ(MouseBodyImage::drawColor(colour), expected) << rawValue(colour);
    }
}

}  // namespace
}  // namespace kalvero::q2
