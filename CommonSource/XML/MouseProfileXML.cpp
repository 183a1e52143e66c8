/*
 * Fills a MouseProfile from parser events. The start and end handlers keep one flag for the tab
 * pictures and one for the current button, and elementText uses them to choose where a text goes:
 * a picture name, a field of the open button, or a field of the definition itself. A finished
 * button is appended to buttonList at its end tag, so the list keeps document order.
 */
#include "CommonSource/XML/MouseProfileXML.h"

#include <map>

#include "CommonSource/XML/DeviceProfileXML.h"
#include "CommonSource/XML/ProfileText.h"

namespace kalvero {
namespace {

// A button number or value that is not a whole number reads as 0, the value
// of a button that names none.
std::int64_t wholeNumber(const std::string& text) {
    // The keyboard reader's helper of the same name gives -1 instead, so the two are not
    // interchangeable.
    return ProfileText::parseInteger(text).value_or(0);
}

}  // namespace

void MouseProfileXML::startElement(std::string_view elementName) {
    if (elementName == "TabBodyImages") {
        isParseTabBodyImages = true;
    } else if (elementName == "ButtonEntry") {
        // A fresh entry keeps values of the previous button from showing through where this one
        // leaves an element out.
        buttonEntry = MouseProfile::ButtonEntry{};
        isParseButtonGroup = true;
    } else {
        tmpKey = std::string(elementName);
    }
}

void MouseProfileXML::endElement(std::string_view elementName) {
    if (elementName == "TabBodyImages") {
        isParseTabBodyImages = false;
    } else if (elementName == "ButtonEntry") {
        if (buttonEntry) {
            mouseProfile.buttonList.push_back(*buttonEntry);
        }
        isParseButtonGroup = false;
    }
}

void MouseProfileXML::tabBodyImageText(const std::string& key, const std::string& text) {
    using Paths = MouseProfile::TabBodyImagePaths;
    static const std::map<std::string, std::string Paths::*> pictures = {
        {"ButtonTab", &Paths::buttonTab},
        {"LedTabOff", &Paths::ledTabOff},
        {"LedTabBlue", &Paths::ledTabBlue},
        {"LedTabCyan", &Paths::ledTabCyan},
        {"LedTabGreen", &Paths::ledTabGreen},
        {"LedTabPurple", &Paths::ledTabPurple},
        {"LedTabRed", &Paths::ledTabRed},
        {"LedTabWhite", &Paths::ledTabWhite},
        {"LedTabYellow", &Paths::ledTabYellow},
        {"LedTabIndiBlue", &Paths::ledTabIndiBlue},
        {"LedTabIndiCyan", &Paths::ledTabIndiCyan},
        {"LedTabIndiGreen", &Paths::ledTabIndiGreen},
        {"LedTabIndiPurple", &Paths::ledTabIndiPurple},
        {"LedTabIndiRed", &Paths::ledTabIndiRed},
        {"LedTabIndiWhite", &Paths::ledTabIndiWhite},
        {"LedTabIndiYellow", &Paths::ledTabIndiYellow},
        {"LedTabLogoBlue", &Paths::ledTabLogoBlue},
        {"LedTabLogoCyan", &Paths::ledTabLogoCyan},
        {"LedTabLogoGreen", &Paths::ledTabLogoGreen},
        {"LedTabLogoPurple", &Paths::ledTabLogoPurple},
        {"LedTabLogoRed", &Paths::ledTabLogoRed},
        {"LedTabLogoWhite", &Paths::ledTabLogoWhite},
        {"LedTabLogoYellow", &Paths::ledTabLogoYellow},
        {"LedTabAlpha", &Paths::ledTabAlpha},
        {"SensorTabLoDLow", &Paths::sensorTabLoDLow},
        {"SensorTabLoDHigh", &Paths::sensorTabLoDHigh},
        {"SettingTab", &Paths::settingTab},
    };
    // Unknown names are ignored, and a repeated one keeps its last text.
    if (const auto picture = pictures.find(key); picture != pictures.end()) {
        mouseProfile.tabBodyImages.*(picture->second) = text;
    }
}

void MouseProfileXML::buttonText(const std::string& key, const std::string& text) {
    // Needs an open button: dereferencing an empty optional is undefined, and elementText makes
    // the check before calling.
    MouseProfile::ButtonEntry& b = *buttonEntry;
    if (key == "Name") {
        b.name = text;
    } else if (key == "Code") {
        b.code = wholeNumber(text);
    } else if (key == "Margin") {
        b.margin = text;
    } else if (key == "Align") {
        b.align = text;
    } else if (key == "Data") {
        b.date = wholeNumber(text);
    }
}

void MouseProfileXML::elementText(const std::string& key, const std::string& text) {
    if (isParseTabBodyImages) {
        tabBodyImageText(key, text);
        return;
    }
    // Returns even when no button is open, so that a button's "Name" can't be appended to the name
    // of the mouse.
    if (isParseButtonGroup) {
        if (buttonEntry) {
            buttonText(key, text);
        }
        return;
    }
    // definitionText has to stay the left operand, because it also stores the value. With the
    // operands swapped it would run for "MouseImage" alone, and shared values such as "VendorID"
    // would be lost.
    if (!DeviceProfileXML::definitionText(mouseProfile, key, text) && key == "MouseImage") {
        mouseProfile.mouseImage = text;
    }
}

}  // namespace kalvero
