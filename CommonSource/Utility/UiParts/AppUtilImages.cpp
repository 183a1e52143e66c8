#include "CommonSource/Utility/UiParts/AppUtilImages.h"

#include "CommonSource/Utility/AppParam.h"
#include "platform/core/Folders.h"
#include "platform/ui/ImageLibrary.h"

namespace kalvero::AppUtil {
namespace {

std::optional<QImage> sharedPicture(const std::string& fileName) {
    const auto folder = platform::Folders::sharedFolder();
    if (!folder) {
        return std::nullopt;
    }
    return platform::ImageLibrary::load(*folder + "/" + fileName);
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

}  // namespace kalvero::AppUtil
