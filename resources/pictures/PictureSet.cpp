#include "resources/pictures/PictureSet.h"

#include <QBuffer>
#include <QByteArray>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include "CommonSource/Utility/KeyMap.h"
#include "resources/keyboards/LayoutCatalog.h"
#include "resources/pictures/KeyboardPainter.h"

namespace kalvero::pictures {
namespace {

using Part = KeyboardPicture::Part;

// PNG at a light compression: the pictures are mostly flat colour, and the
// whole set has to build in seconds.
constexpr int kPngQuality = 80;

// Everything a drawing depends on; pictures of several series that look the
// same are drawn and encoded once.
using DrawingKey = std::tuple<char, Part, std::string, std::string, bool, bool>;

DrawingKey drawingKeyOf(const KeyboardPicture& p) {
    const bool keytops = p.part == Part::Keytops;
    return {PictureSet::layoutLetter(p),
            p.part,
            p.colour,
            keytops ? p.language : "",
            keytops && p.legends,
            keytops && p.series == "MAC"};
}

QImage draw(const KeyboardPicture& p) {
    const layouts::KeyboardLayout* layout =
        layouts::LayoutCatalog::forLetter(PictureSet::layoutLetter(p));
    KeyboardPainter painter(*layout);
    switch (p.part) {
        case Part::Body:
            return painter.body(KeyboardPainter::caseColour(p.colour));
        case Part::Panel:
            return painter.panel(KeyboardPainter::caseColour(p.colour));
        case Part::Keytops:
            break;
    }
    return painter.keytops(KeyboardPainter::keytopColour(p.colour),
                           [&p](unsigned usage) { return PictureSet::legend(p, usage); });
}

QByteArray encode(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", kPngQuality);
    return bytes;
}

bool writeFile(const std::filesystem::path& path, const QByteArray& bytes, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.constData(), bytes.size());
    out.close();
    if (ec || !out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace

char PictureSet::layoutLetter(const KeyboardPicture& picture) {
    const bool full = picture.layout == "FULL";
    const bool japanese = picture.language == "JP";
    if (picture.series == "SP2") {
        return full ? 'I' : 'C';
    }
    if (picture.series == "MAC") {
        return full ? (japanese ? 'E' : 'F') : (japanese ? 'G' : 'H');
    }
    return full ? (japanese ? 'A' : 'B') : (japanese ? 'C' : 'D');
}

std::string PictureSet::legend(const KeyboardPicture& picture, unsigned usage) {
    if (picture.part != Part::Keytops || !picture.legends) {
        return {};
    }
    for (const KeyMapItem& item : KeyMap::Items()) {
        if (item.usage != usage) {
            continue;
        }
        const bool japanese = picture.language == "JP";
        if (picture.series == "MAC") {
            return japanese ? item.nameMacJP : item.nameMacUS;
        }
        return japanese ? item.nameJP : item.nameUS;
    }
    return {};
}

bool PictureSet::render(const std::string& resourceFolder, std::string& error) {
    std::map<DrawingKey, QByteArray> drawings;
    std::set<std::string> written;
    for (const KeyboardPicture& picture : KeyboardPictureCatalog::pictures()) {
        if (!written.insert(picture.path).second) {
            continue;
        }
        const DrawingKey key = drawingKeyOf(picture);
        auto found = drawings.find(key);
        if (found == drawings.end()) {
            found = drawings.emplace(key, encode(draw(picture))).first;
        }
        if (!writeFile(std::filesystem::path(resourceFolder) / picture.path, found->second,
                       error)) {
            return false;
        }
    }
    return true;
}

}  // namespace kalvero::pictures
