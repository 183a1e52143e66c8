/*
 * Checks the keyboard pictures against the geometry that other code expects of them. Sizes are
 * compared with the layouts, the W1 panel with its stated area, and finally whole keyboards are
 * composed from body, panel and keytops and sampled pixel by pixel at the rectangles of their
 * definitions. Layouts and definitions count in points while the pictures have two pixels per
 * point, so those values are doubled before they are compared.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <sstream>

#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/KeyboardPictureCatalog.h"
#include "CommonSource/XML/AppUtilDefinitions.h"
#include "CommonSource/XML/KeyboardProfile.h"
#include "platform/core/Folders.h"
#include "platform/core/TempFolder.h"
#include "resources/keyboards/LayoutCatalog.h"
#include "resources/pictures/PictureSet.h"

namespace kalvero {
namespace {

QString resource(const std::string& relative) {
    return QString::fromStdString(*platform::Folders::resources() + "/" + relative);
}

QImage picture(const std::string& name) {
    // An unknown name makes at() throw, which fails the test. The conversion gives all pictures
    // one format with an alpha channel that QPainter can also draw on, which it cannot do with an
    // indexed image.
    QImage image(resource(AppParam::keyboardImageDictionary().at(name)));
    EXPECT_FALSE(image.isNull()) << name;
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Rectangles of a definition text ("x,y,w,h,..."), in picture pixels.
std::vector<QRect> rectsOf(const std::string& text) {
    std::vector<double> n;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        // stod skips leading blanks, so "1, 2" reads well, but an empty part between two commas
        // would make it throw.
        n.push_back(std::stod(part));
    }
    std::vector<QRect> rects;
    // Four numbers make a rectangle and a shorter remainder is dropped. "93.5,50,30,30" becomes
    // the pixel rectangle 187, 100, 60, 60.
    for (std::size_t i = 0; i + 3 < n.size(); i += 4) {
        rects.emplace_back(qRound(n[i] * 2), qRound(n[i + 1] * 2), qRound(n[i + 2] * 2),
                           qRound(n[i + 3] * 2));
    }
    return rects;
}

TEST(KeyboardPictures, EveryNameResolvesToAPictureOfItsKeyboardsSize) {
    int checked = 0;
    for (const KeyboardPicture& p : KeyboardPictureCatalog::pictures()) {
        // The reader can usually get the size from the file's header, which spares decoding every
        // picture in full.
        QImageReader reader(resource(AppParam::keyboardImageDictionary().at(p.name)));
        ASSERT_TRUE(reader.canRead()) << p.name;
        const layouts::PointRect body = pictures::PictureSet::layoutOf(p)->body();
        EXPECT_EQ(reader.size(), QSize(qRound(body.width * 2), qRound(body.height * 2))) << p.name;
        ++checked;
    }
    // The fixed count keeps the test from passing on an empty or shortened catalogue, and has to
    // change whenever pictures are added or removed.
    EXPECT_EQ(checked, 214);
    // The tenkeyless pictures are the size the W1 panel area is given in.
    EXPECT_EQ(QImageReader(
                  resource(AppParam::keyboardImageDictionary().at("KEYBOARD_W1_10KL_BLACK_BODY")))
                  .size(),
              QSize(1538, 662));
}

TEST(KeyboardPictures, TheW1PanelFillsItsPanelArea) {
    const QImage panel = picture("KEYBOARD_W1_10KL_BLACK_PANEL");
    const DrawPanelArea area = *AppParam::panelAreaDictionary().at("KEYBOARD_W1_10KL_BLACK_PANEL");
    // This area is already in pixels, so it is not doubled like the definition rectangles.
    const QRect r(qRound(area.x), qRound(area.y), qRound(area.width), qRound(area.height));
    for (const QPoint inside : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
        EXPECT_EQ(qAlpha(panel.pixel(inside)), 255) << inside.x() << "," << inside.y();
    }
    // QRect's right and bottom are the last pixels inside: a left of 184 and a width of 1170 give
    // 1353, so one step further is the first pixel outside. Opaque corners with transparent
    // neighbours show that the area is neither too large nor too small there.
    for (const QPoint outside : {r.topLeft() - QPoint(1, 0), r.topLeft() - QPoint(0, 1),
                                 r.bottomRight() + QPoint(1, 0), r.bottomRight() + QPoint(0, 1)}) {
        EXPECT_EQ(qAlpha(panel.pixel(outside)), 0) << outside.x() << "," << outside.y();
    }
}

// The pictures and the definition must belong to the same layout, because the definition's
// rectangles are looked up in the composed image.
struct Composition {
    std::string pictures;    // picture names up to the colour: "KEYBOARD_WIN_FULL_BLACK_"
    std::string language;    // "EN" or "JP"
    std::string definition;  // the definition of a keyboard drawn with these pictures
};

class ComposedKeyboard : public ::testing::TestWithParam<Composition> {};

// Body, panel and keytops stacked as the keyboard view draws them, written as
// a PNG and read back.
QImage compose(const Composition& c, const std::string& legends, const std::string& folder) {
    QImage image = picture(c.pictures + "BODY");
    QPainter painter(&image);
    // Later layers cover earlier ones, so the keytops must come after the panel. All layers share
    // the body's origin and need no offset.
    painter.drawImage(0, 0, picture(c.pictures + "PANEL"));
    painter.drawImage(0, 0, picture(c.pictures + c.language + "_" + legends));
    painter.end();
    // The legend name is part of the file name, so the two compositions of one test do not
    // overwrite each other in the shared folder.
    const QString path = QString::fromStdString(folder + "/" + c.pictures + legends + ".png");
    EXPECT_TRUE(image.save(path, "PNG"));
    // A PNG may load in another pixel format than it was saved from, so it is converted again
    // before pixels are compared.
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

TEST_P(ComposedKeyboard, EachKeySitsInsideItsDefinitionRectangle) {
    const Composition& c = GetParam();
    KeyboardProfile definition;
    ASSERT_EQ(AppUtil::loadProfile(*platform::Folders::resources() + "/Profile/" + c.definition,
                                   definition, "profile.xml"),
              AppError::NoError);
    platform::TempFolder folder;
    ASSERT_TRUE(folder.valid());
    const QImage plain = compose(c, "NOCH", folder.path());
    const QImage legends = compose(c, "CAPS", folder.path());
    ASSERT_EQ(plain.size(), legends.size());

    // This is pixel (189, 84), four in from the panel's corner at (185, 80). It serves as the
    // reference colour for the surroundings of all keys.
    const QRgb panel = plain.pixel(qRound(92.5 * 2) + 4, 40 * 2 + 4);  // top left of the panel
    std::optional<QRgb> face;
    std::optional<QRgb> skirt;
    int keys = 0;
    int keysWithLegends = 0;
    for (const KeyboardProfile::KeytopEntry& key : definition.keytopList) {
        if (key.type != KeytopEntryType::Button) {
            continue;
        }
        ++keys;
        const std::vector<QRect> tops = rectsOf(key.keytop);
        const std::vector<QRect> frames = rectsOf(key.keyFrame);
        ASSERT_FALSE(tops.empty()) << key.name;
        ASSERT_EQ(tops.size(), frames.size()) << key.name;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const QRect& frame = frames[i];
            // Reading a pixel outside the image gives no valid colour, so the frame is checked
            // before any sample is taken from it.
            ASSERT_TRUE(plain.rect().contains(frame)) << key.name;
            // The skirt fills the frame to its edge; outside it is the panel.
            const QPoint edge(frame.left(), frame.center().y());
            // The first rectangle sets the reference colour and value_or then keeps it, so all
            // later keys are compared with the first. The face colour below works the same way.
            skirt = skirt.value_or(plain.pixel(edge));
            EXPECT_EQ(plain.pixel(edge), *skirt) << key.name;
            EXPECT_EQ(plain.pixel(edge - QPoint(1, 0)), panel) << key.name;
            if (i == 0) {  // further rectangles join the one above them
                EXPECT_EQ(plain.pixel(frame.topLeft() - QPoint(0, 1)), panel) << key.name;
            }
        }
        // Without legends the face is one colour over its whole rectangle.
        const QRect top = tops.front().adjusted(0, 0, -1, -1);
        face = face.value_or(plain.pixel(top.topLeft()));
        for (const QPoint p : {top.topLeft(), top.bottomRight(), top.center()}) {
            EXPECT_EQ(plain.pixel(p), *face) << key.name;
        }
        bool differs = false;
        // Both loops end at the first differing pixel, since one is enough to show that the key
        // has a legend.
        for (int y = top.top(); y <= top.bottom() && !differs; ++y) {
            for (int x = top.left(); x <= top.right() && !differs; ++x) {
                differs = legends.pixel(x, y) != plain.pixel(x, y);
            }
        }
        keysWithLegends += differs ? 1 : 0;
    }
    EXPECT_GT(keys, 60);
    // The three colours must differ, or the edge checks above would pass even for a key drawn in
    // the wrong place.
    EXPECT_NE(*face, *skirt);
    EXPECT_NE(*skirt, panel);
    // The division is in integers: with 87 keys the limit is 261 / 4 = 65, so at least 66 must
    // show a legend.
    EXPECT_GT(keysWithLegends, keys * 3 / 4);  // a few keys have no label in the vocabulary
}

// The prefix ends in an underscore because the part names are appended directly: the first entry
// with "EN" and "NOCH" asks for "KEYBOARD_WIN_FULL_BLACK_EN_NOCH".
INSTANTIATE_TEST_SUITE_P(
    Keyboards, ComposedKeyboard,
    ::testing::Values(Composition{"KEYBOARD_WIN_FULL_BLACK_", "EN", "Q30B.q3k"},
                      Composition{"KEYBOARD_WIN_10KL_WHITE_", "JP", "Q30C.q3k"},
                      Composition{"KEYBOARD_MAC_10KL_GRAY2_", "JP", "Q30G.q3k"},
                      Composition{"KEYBOARD_SP2_FULL_WHITE_", "JP", "Q30I.q3k"},
                      Composition{"KEYBOARD_W1_10KL_BLACK_", "EN", "W10D.q3k"},
                      Composition{"KEYBOARD_Q4_WIN_FULL_BROWN_", "JP", "Q40A.q3k"}));

}  // namespace
}  // namespace kalvero
