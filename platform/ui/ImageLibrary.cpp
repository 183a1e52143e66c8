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
    const std::string folder = *resources + (dark ? "/Dark/" : "/Light/");
    if (auto image = load(folder + name)) {
        return image;
    }
    // Pictures are kept at twice their point size only; a name given without
    // "@2x" stands for that file, as it would on a doubled screen.
    const std::string doubled = doubledName(name);
    return doubled.empty() ? std::nullopt : load(folder + doubled);
}

std::string ImageLibrary::doubledName(const std::string& name) {
    if (pixelRatioOfName(name) == 2.0) {
        return {};
    }
    const std::filesystem::path path(name);
    std::filesystem::path doubled = path;
    doubled.replace_filename(path.stem().string() + "@2x" + path.extension().string());
    return doubled.string();
}

}  // namespace kalvero::platform
