/*
 * Turns the picture catalogue into PNG files, drawing pictures that look alike only once. render()
 * reduces each catalogue entry to a DrawingKey, draws an image for each new key, encodes the
 * images on several threads, and then writes the bytes to every path that shares them. The layout
 * and legend rules in the class feed both the key and the drawing, so the two have to agree on
 * what affects a picture.
 */
#include "resources/pictures/PictureSet.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>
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
constexpr std::size_t kEncodeThreads = 4;

// Everything a drawing depends on; pictures of several series that look the
// same are drawn and encoded once.
using DrawingKey =
    std::tuple<const layouts::KeyboardLayout*, Part, std::string, std::string, bool, bool>;

DrawingKey drawingKeyOf(const KeyboardPicture& p) {
    const bool keytops = p.part == Part::Keytops;
    return {PictureSet::layoutOf(p),
            p.part,
            p.colour,
            keytops ? p.language : "",
            keytops && p.legends,
            keytops && p.series == "MAC"};
}

QImage draw(const KeyboardPicture& p) {
    const layouts::KeyboardLayout* layout = PictureSet::layoutOf(p);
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

// Encodes the pictures on a few threads; QImage encoding is reentrant.
std::vector<QByteArray> encodeAll(const std::vector<QImage>& images) {
    // Sized before the threads start, so that each one writes to its own elements without a lock
    // and the vector does not move under them.
    std::vector<QByteArray> encoded(images.size());
    // hardware_concurrency() may return 0 when the count is unknown, which the clamp raises to 1;
    // a machine reporting 8 gets 4 workers.
    const std::size_t workers =
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kEncodeThreads);
    std::vector<std::thread> threads;
    for (std::size_t w = 0; w < workers; ++w) {
        threads.emplace_back([&images, &encoded, w, workers] {
            // Each worker takes every workers-th image from its own number on: with 4 workers and
            // 10 images, worker 1 encodes images 1, 5 and 9.
            for (std::size_t i = w; i < images.size(); i += workers) {
                encoded[i] = encode(images[i]);
            }
        });
    }
    for (std::thread& thread : threads) {
        // Every thread has to finish before the vectors it refers to go out of scope.
        thread.join();
    }
    return encoded;
}

bool writeFile(const std::filesystem::path& path, const QByteArray& bytes, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.constData(), bytes.size());
    // Closing flushes the last bytes, so a write that fails only then still shows in the check
    // below.
    out.close();
    if (ec || !out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace

// The series is tested before the general rule, because SP2 and Y1 ignore the language. A Windows
// picture that is not "FULL" and not "JP" gets D, while the same picture in the MAC series gets H.
char PictureSet::layoutLetter(const KeyboardPicture& picture) {
    const bool full = picture.layout == "FULL";
    const bool japanese = picture.language == "JP";
    if (picture.series == "SP2") {
        return full ? 'I' : 'C';
    }
    if (picture.series == "MAC") {
        return full ? (japanese ? 'E' : 'F') : (japanese ? 'G' : 'H');
    }
    if (picture.series == "Y1") {
        return 'D';  // the pad, one for both languages
    }
    return full ? (japanese ? 'A' : 'B') : (japanese ? 'C' : 'D');
}

const layouts::KeyboardLayout* PictureSet::layoutOf(const KeyboardPicture& picture) {
    const char letter = layoutLetter(picture);
    // The letter D alone is ambiguous: smaller English Windows keyboards have it too, so the Y1
    // looks its D up within its own family.
    if (picture.series == "Y1") {
        return layouts::LayoutCatalog::layoutFor(*layouts::LayoutCatalog::family("Y10"), letter);
    }
    return layouts::LayoutCatalog::forLetter(letter);
}

std::string PictureSet::legend(const KeyboardPicture& picture, unsigned usage) {
    if (picture.part != Part::Keytops || !picture.legends) {
        return {};
    }
    // The first item with the usage decides; a usage without an item gives an empty legend, which
    // the painter leaves undrawn.
    for (const KeyMapItem& item : KeyMap::Items()) {
        if (item.usage != usage) {
            continue;
        }
        // The Y1's keytops are the same for both languages.
        const bool japanese = picture.language == "JP" && picture.series != "Y1";
        if (picture.series == "MAC") {
            return japanese ? item.nameMacJP : item.nameMacUS;
        }
        return japanese ? item.nameJP : item.nameUS;
    }
    return {};
}

bool PictureSet::render(const std::string& resourceFolder, std::string& error) {
    // Draw each distinct picture once (the painter stays on this thread, which
    // owns the fonts), then encode them side by side: encoding is most of the time.
    std::map<DrawingKey, std::size_t> drawingIndex;
    std::vector<QImage> drawings;
    std::vector<std::pair<std::string, std::size_t>> files;  // path, drawing
    std::set<std::string> paths;
    for (const KeyboardPicture& picture : KeyboardPictureCatalog::pictures()) {
        // A path listed more than once keeps its first picture.
        if (!paths.insert(picture.path).second) {
            continue;
        }
        // The current size is the slot the next drawing will take. For a known key emplace()
        // changes nothing and yields the earlier slot, so keys P, Q, P give drawings 0, 1, 0.
        const auto [found, added] = drawingIndex.emplace(drawingKeyOf(picture), drawings.size());
        if (added) {
            drawings.push_back(draw(picture));
        }
        files.emplace_back(picture.path, found->second);
    }
    const std::vector<QByteArray> encoded = encodeAll(drawings);
    for (const auto& [path, drawing] : files) {
        // Writing begins only once everything is encoded, and a failure leaves the files already
        // written in place.
        if (!writeFile(std::filesystem::path(resourceFolder) / path, encoded[drawing], error)) {
            return false;
        }
    }
    return true;
}

}  // namespace kalvero::pictures
