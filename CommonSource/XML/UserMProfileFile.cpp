/*
 * Renders a mouse profile as multi-line text. UserMProfileFile::description() puts one padded
 * label per field and passes the three lists to listDescription(), which calls description() on
 * each entry; enum values go through toName() by way of caseName().
 */
#include "CommonSource/XML/UserMProfileFile.h"

#include <algorithm>

namespace kalvero {

namespace {

template <typename Entry>
std::string listDescription(const std::vector<Entry>& list) {
    // Two entries give "[a, b]" and an empty list gives "[]". The entry texts in this file begin
    // with a line break, so each entry starts on its own line.
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        text += (i == 0 ? "" : ", ") + list[i].description();
    }
    return text + "]";
}

// One line of the record's description: the label padded to 19 characters.
std::string line(const std::string& label, const std::string& value) {
    // The maximum keeps resize() from cutting a label longer than 19 characters. "type:" has 5 and
    // gets 14 spaces.
    std::string padded = label;
    padded.resize(std::max<std::size_t>(19, label.size()), ' ');
    return padded + value + "\n";
}

template <typename E>
std::string caseName(E value) {
    return std::string(toName(value));
}

}  // namespace

std::string UserMProfileFile::ButtonSetting::description() const {
    return "\n   [name: " + name + ", code: " + caseName(code) + ", date: " + caseName(data) + "]";
}

std::string UserMProfileFile::DpiSetting::description() const {
    // std::to_string promotes the 8-bit enable to int, so 1 prints as the digit 1 and not as a
    // control character.
    return "\n   [setting: " + caseName(setting) + ", enable: " + std::to_string(enable) +
           ", value: " + std::to_string(value) + "]";
}

std::string UserMProfileFile::CustomKeyEntry::description() const {
    return "\n   [code: " + caseName(code) + ", modifier: " + std::to_string(modifier) +
           ", keyCode: " + std::to_string(keyCode) + "]";
}

std::string UserMProfileFile::description() const {
    return "\n== UserMProfileFile ==\n" + line("type:", type) + line("name:", name) +
           line("comment:", comment) + line("buttonList:", listDescription(buttonList)) +
           line("indicatorEnable:", std::to_string(indicatorEnable)) +
           line("logoEnable:", std::to_string(logoEnable)) + line("color:", caseName(color)) +
           line("luminance:", caseName(luminance)) +
           line("dpiSettings:", listDescription(dpiSettings)) +
           line("dpiSelected:", caseName(dpiSelected)) +
           line("liftOffDistance:", caseName(liftOffDistance)) +
           line("customKeyList:", listDescription(customKeyList));
}

}  // namespace kalvero
