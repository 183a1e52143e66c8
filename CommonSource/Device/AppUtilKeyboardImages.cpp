/*
 * Composes picture names from the connected keyboard's series, tenkey layout, colours and
 * language, then looks them up in the tables of AppParam. Body, panel and keytops are searched one
 * by one, each with its own fallback to black. The lookup is not read-only: a body or keytop
 * fallback changes the colour stored in the shared device entry, so later calls start from black.
 */
#include "CommonSource/Device/AppUtilKeyboardImages.h"

#include <memory>

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"

namespace kalvero::AppUtil {
namespace {

// The colour token of a picture name. Gray and any other colour take
// `otherwise`: cases are drawn black there, keytops in the second gray.
std::string colourToken(Q3_KeyboardColor colour, const char* otherwise) {
    switch (colour) {
        case Q3_KeyboardColor::White:
            return "WHITE";
        case Q3_KeyboardColor::Black:
            return "BLACK";
        case Q3_KeyboardColor::Ivory:
            return "IVORY";
        case Q3_KeyboardColor::Brown:
            return "BROWN";
        case Q3_KeyboardColor::BlueGray:
            return "BLUEGRAY";
        default:
            return otherwise;
    }
}

std::string seriesToken(const KeyboardEntryQ3& keyboard) {
    // The Mac target is tested before the series, so a Mac keyboard of any series gets the MAC
    // pictures.
    if (keyboard.keyboardTargetType == Q3_KeyboardTargetType::Mac) {
        return "MAC";
    }
    switch (keyboard.keyboardSeries) {
        case Q3_KeyboardSeries::Q4:
            return "Q4_WIN";
        case Q3_KeyboardSeries::Q3:
            return keyboard.keyboardLayoutType == Q3_KeyboardLayoutType::JPFullSpace2 ? "SP2"
                                                                                      : "WIN";
        case Q3_KeyboardSeries::W1:
            return "W1";
        case Q3_KeyboardSeries::Y1:
            return "Y1";
        default:
            return "Q3S";
    }
}

// The path of a picture name; empty for a name without a picture.
std::string pathOf(const std::string& name) {
    const auto& table = AppParam::keyboardImageDictionary();
    const auto found = table.find(name);
    return found == table.end() ? std::string() : found->second;
}

}  // namespace

std::pair<KeyboardImages, std::optional<DrawPanelArea>> getKeyboardImagePath(bool mapping) {
    const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
    // Another kind of device fails the cast and an entry without a model number has no pictures to
    // name; both give empty paths and no panel area.
    if (!keyboard || keyboard->modelNumber().value_or("").empty()) {
        return {KeyboardImages{}, std::nullopt};
    }
    const std::string series = seriesToken(*keyboard);
    const std::string layout =
        keyboard->keyboardTenkeyType == Q3_KeyboardTenkeyType::Full ? "FULL" : "10KL";
    const std::string caseColour = colourToken(keyboard->keyboardCaseColor, "BLACK");
    const std::string keytopColour = colourToken(keyboard->keyboardKeytopColor, "GRAY2");
    const std::string language =
        keyboard->keyboardLanguagType == Q3_KeyboardLanguagType::Japanese ? "JP" : "EN";
    const std::string legends = mapping ? "NOCH" : "CAPS";
    const std::string prefix = "KEYBOARD_" + series + "_" + layout + "_";

    KeyboardImages images;
    // caseColour keeps the first colour even when the body falls back, so the panel is still tried
    // in that colour below.
    images.keyBody = pathOf(prefix + caseColour + "_BODY");
    if (images.keyBody.empty()) {
        images.keyBody = pathOf(prefix + "BLACK_BODY");
        keyboard->keyboardCaseColor = Q3_KeyboardColor::Black;
    }
    // panelName ends as the name tried last, because the panel area is looked up under it as well;
    // a black panel must get the black panel's area.
    std::string panelName = prefix + caseColour + "_PANEL";
    images.keyPanel = pathOf(panelName);
    if (images.keyPanel.empty()) {
        panelName = prefix + "BLACK_PANEL";
        images.keyPanel = pathOf(panelName);
    }
    const std::string keytopSuffix = "_" + language + "_" + legends;
    // For a W1 keyboard that is not a Mac one, with full tenkey, white keytops, Japanese legends
    // and mapping on, the name is KEYBOARD_W1_FULL_WHITE_JP_NOCH.
    images.keyButton = pathOf(prefix + keytopColour + keytopSuffix);
    if (images.keyButton.empty()) {
        images.keyButton = pathOf(prefix + "BLACK" + keytopSuffix);
        keyboard->keyboardKeytopColor = Q3_KeyboardColor::Black;
    }

    const auto& areas = AppParam::panelAreaDictionary();
    const auto area = areas.find(panelName);
    // The table's values are optional themselves, so a listed panel can still have no area.
    return {images, area == areas.end() ? std::nullopt : area->second};
}

}  // namespace kalvero::AppUtil
