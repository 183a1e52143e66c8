#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CommonSource/Utility/AppEnums.h"
#include "CommonSource/Utility/AppError.h"
#include "CommonSource/XML/SettingsProfileFields.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

namespace kalvero {

// The settings of KALVERO Q3 Software, kept in Application.KVSW.ini in the
// shared settings folder, and their way into and out of AppParam.
class ApplicationQ3Profile : public SettingsProfileFields {
  public:
    // Not stored: the user name lives in Common.ini.
    std::string userName = "Username";
    std::string appBackgroundImagePath;
    platform::Rect appBackgroundImageRect;
    double appBackgroundImageBlur = 0.0;
    WapllPaperType appKeyboardTopPanel = WapllPaperType::PanelColor;
    std::string appPanelImagePath;
    platform::Rect appPanelImageRect;
    double appPanelImageBlur = 0.0;
    platform::Color KeyboardBackgroundColor{1.0, 0.0, 0.0, 1.0};
    // 1 shows the panel picture; anything else hides it.
    std::int64_t KeyboardWallpaperSwitch = 1;
    KeyRefreshTimig KeyboardRefreshTiming = KeyRefreshTimig::Forground;
    std::int64_t KeyboardRefreshRate = 0;
    std::string OutputImagePath;
    std::string OutputPreviewCSVPath;
    std::vector<std::string> KeyMappingOther;
    std::string printerName;
    double printZoom = 2.0;
    double printOffsetX = 0.0;
    double printOffsetY = 0.0;
    bool printKeyboardImageAll = false;

    // Reads Common.ini, then Application.KVSW.ini, into AppParam; this record
    // is not changed. Returns the result of reading the settings file.
    AppError load();
    // Writes AppParam's persisted members into Application.KVSW.ini.
    AppError save();
    // Common.ini into AppParam's language, theme and (decoded) user name.
    AppError Load_CommonProfile();
    // Makes sure the shared settings folder exists (this program never writes Common.ini).
    AppError Save_CommonProfile();

    // How the program turns a localisation key into text (the default user
    // name); until the program installs one, the key itself is the text.
    static void setLocalizedText(std::function<std::string(const std::string& key)> localizedText);
};

}  // namespace kalvero
