/*
 * Builds full-view pictures out of the painter's body-sized layers and writes three PNG files for
 * each model. body() and keytops() draw at the painter's scale and hand their layer to placed(),
 * which shifts it to where the definition puts the keyboard; thumbnail() stacks those two finished
 * pictures and shrinks the result. render() walks the document's models, looks up each layout, and
 * stops at the first one that has no layout or cannot be written.
 */
#include "resources/pictures/OlderKeyboardPictures.h"

#include <QDir>
#include <QPainter>

#include <cmath>

#include "resources/definitions/OlderKeyboardDocument.h"
#include "resources/keyboards/LayoutCatalog.h"
#include "resources/pictures/KeyboardPainter.h"
#include "resources/pictures/PictureSet.h"

namespace kalvero::pictures {
namespace {

using Document = resgen::OlderKeyboardDocument;

// A black case with black caps, light legends: the colours the key colours of
// the keyboard tabs show best on.
const char* const kCaseColour = "BLACK";
const char* const kKeytopColour = "BLACK";

QSize pixelSize(double scale) {
    // Rounds to the nearest pixel rather than cutting off; at a scale of 2 a view of 1000 × 560
    // points becomes 2000 × 1120 pixels.
    return QSize(static_cast<int>(std::lround(Document::kMainViewWidth * scale)),
                 static_cast<int>(std::lround(Document::kMainViewHeight * scale)));
}

}  // namespace

OlderKeyboardPictures::OlderKeyboardPictures(const layouts::KeyboardLayout& layout)
    : layout_(layout) {}

QImage OlderKeyboardPictures::mainView(double scale) {
    QImage image(pixelSize(scale), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is drawn over
    // only part of it.
    image.fill(Qt::transparent);
    return image;
}

QImage OlderKeyboardPictures::placed(const QImage& layer) const {
    const layouts::PointRect at = Document::placement(layout_);
    QImage image = mainView(KeyboardPainter::kScale);
    QPainter painter(&image);
    // The placement is in points while the layer is already in pixels, so only the position is
    // scaled.
    painter.drawImage(QPointF(at.x * KeyboardPainter::kScale, at.y * KeyboardPainter::kScale),
                      layer);
    return image;
}

QImage OlderKeyboardPictures::body() const {
    const KeyboardPainter painter(layout_);
    const QColor colour = KeyboardPainter::caseColour(kCaseColour);
    QImage layer = painter.body(colour);
    QPainter over(&layer);
    over.drawImage(0, 0, painter.panel(colour));
    over.end();
    return placed(layer);
}

QImage OlderKeyboardPictures::keytops() const {
    // The legends of the layout's language, as the newer keyboards' keytops
    // of that language show them.
    KeyboardPicture picture;
    picture.series = "WIN";
    picture.part = KeyboardPicture::Part::Keytops;
    // A layout type that begins with "JP" gets the Japanese labels and every other type the
    // English ones.
    picture.language = std::string(layout_.layoutType().starts_with("JP") ? "JP" : "EN");
    picture.legends = true;
    // One rectangle serves as both frame and top, so this key has no wider frame around its face.
    const layouts::PointRect fn = Document::fnKey(layout_);
    return placed(KeyboardPainter(layout_).keytops(
        KeyboardPainter::keytopColour(kKeytopColour),
        [&picture](unsigned usage) { return PictureSet::legend(picture, usage); },
        {{fn, fn, "Fn"}}));
}

QImage OlderKeyboardPictures::thumbnail() const {
    QImage whole = body();
    QPainter painter(&whole);
    // Both pictures have been through placed() already, so they line up at the origin without
    // another offset.
    painter.drawImage(0, 0, keytops());
    painter.end();
    return whole.scaled(pixelSize(1), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool OlderKeyboardPictures::render(const std::string& folder, std::string& error) {
    for (const Document::Model& model : Document::models()) {
        const layouts::KeyboardLayout* layout =
            layouts::LayoutCatalog::forLetter(model.layoutLetter);
        if (layout == nullptr) {
            error = "no layout " + std::string(1, model.layoutLetter);
            return false;
        }
        const QString place = QString::fromStdString(folder + "/" + model.modelNumber);
        const OlderKeyboardPictures pictures(*layout);
        // All three pictures are drawn before the first is written; after a failed write, the
        // files written earlier stay in place.
        const std::pair<const char*, QImage> files[] = {
            {Document::kBodyMember, pictures.body()},
            {Document::kKeytopMember, pictures.keytops()},
            {Document::kThumbnailMember, pictures.thumbnail()}};
        for (const auto& [name, image] : files) {
            const QString path = place + "/" + QString::fromLatin1(name);
            if (!QDir().mkpath(place) || !image.save(path, "PNG")) {
                error = "cannot write " + path.toStdString();
                return false;
            }
        }
    }
    return true;
}

}  // namespace kalvero::pictures
