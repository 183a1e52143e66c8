/*
 * Loads the pictures of a keyboard definition from its archive and lists its fields. Both rest on
 * the DeviceProfile part: profilePath names the archive to open, so it has to be set before
 * getKeyboardImage is called, and the base description supplies the first lines.
 */
#include "CommonSource/XML/KeyboardProfile.h"

#include "CommonSource/XML/ProfilePicture.h"

namespace kalvero {
namespace {

std::optional<std::string> picture(const std::string& archive, const std::string& member) {
    return ProfilePicture::load(archive, member, false);
}

}  // namespace

KeyboardProfile::KeyboardImage KeyboardProfile::getKeyboardImage() const {
    auto body = picture(profilePath, keyboardBodyImage);
    auto keytops = picture(profilePath, keytopImage);
    // The whole-keyboard picture is loaded only to prove that it is there, and its bytes are
    // dropped. The || skips that load when the body or the keytops already failed.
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
