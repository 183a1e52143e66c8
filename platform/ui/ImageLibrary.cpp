#include "platform/ui/ImageLibrary.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QString>
#include <filesystem>

#include "platform/core/Folders.h"
#include "platform/files/OutsideFile.h"

namespace kalvero::platform {

double ImageLibrary::pixelRatioOfName(const std::string& name) {
    const std::string stem = std::filesystem::path(name).stem().string();
    constexpr std::string_view suffix = "@2x";
    const bool doubled = stem.size() >= suffix.size() &&
                         stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0;
    return doubled ? 2.0 : 1.0;
}

std::optional<QImage> ImageLibrary::readPicture(const std::string& path) {
    std::string bytes;
    if (OutsideFile::read(path, kMaxPictureSize, bytes) != OutsideFile::Status::Ok) {
        return std::nullopt;
    }
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // The reader refuses pictures beyond its allocation limit, so a small
    // file claiming a huge picture does not exhaust memory either.
    QImageReader reader(&buffer);
    QImage picture = reader.read();
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
        return std::nullopt;
    }
    return picture;
}

std::optional<QImage> ImageLibrary::load(const std::string& path) {
    std::optional<QImage> image = readPicture(path);
    if (image) {
        image->setDevicePixelRatio(pixelRatioOfName(path));
    }
    return image;
}

std::optional<QImage> ImageLibrary::themed(const std::string& name, bool dark) {
    const auto resources = Folders::resources();
    if (!resources) {
        return std::nullopt;
    }
    return load(*resources + (dark ? "/Dark/" : "/Light/") + name);
}

}  // namespace kalvero::platform
