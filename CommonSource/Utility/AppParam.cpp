/*
 * Builds the name and key-code tables on first use, hands out references to them, and puts the
 * listed members back to their initial values. Each table is a function-local static, so
 * concurrent first calls build it only once and its reference stays valid until exit. The reset
 * leaves the tables alone.
 */
#include "CommonSource/Utility/AppParam.h"

#include "CommonSource/Utility/KeyboardPictureCatalog.h"

namespace kalvero {

const std::map<std::int64_t, CustomKeyModifier>& AppParam::ModifierDict() {
    static const std::map<std::int64_t, CustomKeyModifier> table = {
        {59, CustomKeyModifier::LeftCtrl},  {62, CustomKeyModifier::RightCtrl},
        {56, CustomKeyModifier::LeftShift}, {60, CustomKeyModifier::RightShift},
        {58, CustomKeyModifier::LeftAlt},   {61, CustomKeyModifier::RightAlt},
        {55, CustomKeyModifier::LCommand},  {54, CustomKeyModifier::RCommand}};
    return table;
}

const std::map<std::string, std::string>& AppParam::keyboardImageDictionary() {
    static const std::map<std::string, std::string> table = [] {
        std::map<std::string, std::string> names;
        for (const KeyboardPicture& picture : KeyboardPictureCatalog::pictures()) {
            names.emplace(picture.name, picture.path);
        }
        return names;
    }();
    return table;
}

const std::map<std::string, std::optional<DrawPanelArea>>& AppParam::panelAreaDictionary() {
    static const std::map<std::string, std::optional<DrawPanelArea>> table = [] {
        std::map<std::string, std::optional<DrawPanelArea>> areas;
        // The loop variables are std::string, not literals, so that + concatenates and the
        // comparisons below compare text instead of pointers.
        for (const std::string series : {"WIN", "MAC", "SP2", "Q3S"}) {
            for (const std::string layout : {"FULL", "10KL"}) {
                for (const std::string colour : {"BLACK", "GRAY2", "WHITE", "IVORY"}) {
                    // Only the full-size Windows keyboard comes in ivory.
                    if (colour != "IVORY" || (series == "WIN" && layout == "FULL")) {
                        // An empty area marks a known panel without one: 4 series x 2 layouts x 3
                        // colours give 24 such names, and the ivory one makes 25.
                        areas.emplace("KEYBOARD_" + series + "_" + layout + "_" + colour + "_PANEL",
                                      std::nullopt);
                    }
                }
            }
        }
        areas.emplace("KEYBOARD_W1_10KL_BLACK_PANEL", DrawPanelArea{184, 80, 1170, 502, 4});
        return areas;
    }();
    return table;
}

// Assignment also suits the atomic members, which cannot be copied.
#define KALVERO_APP_PARAM_RESET(type, name, initial) name = initial;

void AppParam::resetForTesting() {
    KALVERO_APP_PARAM_MEMBERS(KALVERO_APP_PARAM_RESET)
}

}  // namespace kalvero
