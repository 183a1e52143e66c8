#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CommonSource/Utility/KeyboardEnums.h"
#include "CommonSource/XML/DeviceProfile.h"

namespace kalvero {

// A keyboard definition (.q3k for the newer series, .key for the older one).
class KeyboardProfile : public DeviceProfile {
  public:
    class KeytopEntry {
      public:
        KeytopEntryType type = KeytopEntryType::Button;
        std::string name;
        std::string vkCode;
        std::int64_t code = 0;
        std::int64_t group = 0;
        std::string keytop;    // rectangles as numbers, four per rectangle
        std::string keyFrame;  // the same notation
        std::string ledFrame;  // its first four numbers
    };

    // The encoded pictures a definition carries: body and keytops; both or neither.
    struct KeyboardImage {
        std::optional<std::string> keyBody;
        std::optional<std::string> keyButton;
    };

    std::string keyboardType;
    std::string offset;
    std::string keyboardLayout;
    std::string keycapsNumbers;
    std::string keyboardImage;
    std::string keytopImage;
    std::string keyboardBodyImage;
    std::string APC;
    std::string RGBLED;
    std::string indicatorLedSettings;
    std::string cropFrameStyle;
    std::string ledRainbowLoopTiming;
    std::string ledShootingStarLoopTiming;
    std::vector<KeytopEntry> keytopList;

    // The body and keytop pictures of the archive; both absent unless the body,
    // the keytop and the whole-keyboard pictures are all present and are
    // pictures (PNG or JPEG).
    KeyboardImage getKeyboardImage() const;

    std::string description() const override;
};

}  // namespace kalvero
