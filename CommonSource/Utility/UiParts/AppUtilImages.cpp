/*
 * Finds and loads pictures from two sources: themed resources, and the user's own files in the
 * shared folder. The user's pictures go through one path helper and one loader, so a missing
 * folder ends as no picture.
 */
#include "CommonSource/Utility/UiParts/AppUtilImages.h"

#include "CommonSource/Utility/AppParam.h"
#include "platform/core/Folders.h"
#include "platform/ui/ImageLibrary.h"

namespace kalvero::AppUtil {
namespace {

std::optional<std::string> sharedPicturePath(const std::string& fileName) {
    const auto folder = platform::Folders::sharedFolder();
    if (!folder) {
        return std::nullopt;
    }
    return *folder + "/" + fileName;
}

std::optional<QImage> sharedPicture(const std::string& fileName) {
    const auto path = sharedPicturePath(fileName);
    // Without a path nothing is loaded; otherwise the loader's own empty result is passed on.
    return path ? platform::ImageLibrary::load(*path) : std::nullopt;
}

}  // namespace

std::optional<QImage> getImageLightOrDark(const std::string& name) {
    return platform::ImageLibrary::themed(name, AppParam::appTheme == AppTheme::Dark);
}

std::optional<QImage> getAppBackgroundImage() {
    return sharedPicture("AppBackgroundImage.png");
}

std::optional<QImage> getUserImage() {
    return sharedPicture("UserImage.png");
}

std::optional<QImage> getKeyboardPanelImage() {
    return sharedPicture("PanelImage.png");
}

std::optional<std::string> getKeyboardPanelImagePath() {
    // Must name the same file as getKeyboardPanelImage(), or the path would point to another
    // picture.
    return sharedPicturePath("PanelImage.png");
}

}  // namespace kalvero::AppUtil
