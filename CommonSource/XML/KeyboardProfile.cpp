#include "CommonSource/XML/KeyboardProfile.h"

#include "CommonSource/XML/ZipUtil.h"

namespace kalvero {
namespace {

// Decodable as a picture: the programs read PNG and JPEG pictures.
bool isPicture(const std::string& bytes) {
    static const std::string png("\x89PNG\r\n\x1a\n", 8);
    static const std::string jpeg("\xFF\xD8\xFF", 3);
    return bytes.rfind(png, 0) == 0 || bytes.rfind(jpeg, 0) == 0;
}

std::optional<std::string> picture(const std::string& archive, const std::string& member) {
    std::string bytes = ZipUtil::load(archive, member, false);
    if (!isPicture(bytes)) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

KeyboardProfile::KeyboardImage KeyboardProfile::getKeyboardImage() const {
    auto body = picture(profilePath, keyboardBodyImage);
    auto keytops = picture(profilePath, keytopImage);
    if (!body || !keytops || !picture(profilePath, keyboardImage)) {
        return {};
    }
    return KeyboardImage{std::move(body), std::move(keytops)};
}

std::string KeyboardProfile::description() const {
    std::string text = DeviceProfile::description();
    describe(text, "keyboardType", keyboardType);
    describe(text, "offset", offset);
    describe(text, "keyboardLayout", keyboardLayout);
    describe(text, "keycapsNumbers", keycapsNumbers);
    describe(text, "keyboardImage", keyboardImage);
    describe(text, "keytopImage", keytopImage);
    describe(text, "keyboardBodyImage", keyboardBodyImage);
    describe(text, "APC", APC);
    describe(text, "RGBLED", RGBLED);
    describe(text, "indicatorLedSettings", indicatorLedSettings);
    describe(text, "cropFrameStyle", cropFrameStyle);
    describe(text, "ledRainbowLoopTiming", ledRainbowLoopTiming);
    describe(text, "ledShootingStarLoopTiming", ledShootingStarLoopTiming);
    describe(text, "keytopList", std::to_string(keytopList.size()));
    return text;
}

}  // namespace kalvero
