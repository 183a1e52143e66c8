#pragma once

#include <QImage>
#include <optional>
#include <string>

// The picture helpers of AppUtil. They return Qt pictures, so they live in the
// UI half of the utilities and only UI code links them.
namespace kalvero::AppUtil {

// The resource picture `name` (with extension, e.g. "icon-close@2x.png") in the
// variant of AppParam::appTheme: the "Dark" folder for Dark, "Light" otherwise.
std::optional<QImage> getImageLightOrDark(const std::string& name);

// The user's pictures in the shared settings folder, read at every call.
std::optional<QImage> getAppBackgroundImage();
std::optional<QImage> getUserImage();
std::optional<QImage> getKeyboardPanelImage();
// Where getKeyboardPanelImage() reads the picture; none without a shared folder.
std::optional<std::string> getKeyboardPanelImagePath();

}  // namespace kalvero::AppUtil
