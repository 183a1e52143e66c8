#include "platform/ui/ImageLibrary.h"

#include <QString>
#include <filesystem>

#include "platform/core/Folders.h"

namespace kalvero::platform {

double ImageLibrary::pixelRatioOfName(const std::string& name) {
    const std::string stem = std::filesystem::path(name).stem().string();
    constexpr std::string_view suffix = "@2x";
    const bool doubled = stem.size() >= suffix.size() &&
                         stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0;
    return doubled ? 2.0 : 1.0;
}

std::optional<QImage> ImageLibrary::load(const std::string& path) {
    QImage image;
    if (!image.load(QString::fromStdString(path))) {
        return std::nullopt;
    }
    image.setDevicePixelRatio(pixelRatioOfName(path));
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
