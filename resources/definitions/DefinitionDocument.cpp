/*
 * Turns a keyboard family and a layout into the XML text of one definition. build() writes the
 * fields that describe the whole keyboard, then one KeytopEntry group per key and one per
 * indicator LED. Both kinds of entry share the same field names and leave empty those that do not
 * apply. The layout converts key units into picture points, and the helpers here only format them.
 * Nothing is kept between calls.
 */
#include "resources/definitions/DefinitionDocument.h"

#include <cstdio>

#include "platform/files/XmlElement.h"

namespace kalvero::resgen {
namespace {

// Rounds to two decimals and drops what carries no value: 12.50 becomes "12.5" and 3.00 becomes
// "3". The decimal point ends the stripping, so 100.00 gives "100" and not "1". A tiny negative
// such as -0.001 prints as "-0.00", shrinks to "-0" and is returned as "0".
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s(text);
    while (!s.empty() && s.back() == '0') {
        s.pop_back();
    }
    if (!s.empty() && s.back() == '.') {
        s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

std::string rectText(const layouts::PointRect& r) {
    return number(r.x) + "," + number(r.y) + "," + number(r.width) + "," + number(r.height);
}

// The language words of a layout type ("JPFull" → "JIS full size" style names).
std::string layoutTitle(const layouts::KeyboardLayout& layout) {
    // The parts are found by substring, so "JPTKLMac" gives "JIS Mac tenkeyless". A type that does
    // not begin with "JP" counts as ANSI, and one with neither "TKL" nor "Compact" as full size.
    const std::string& type = layout.layoutType();
    std::string title = type.rfind("JP", 0) == 0 ? "JIS" : "ANSI";
    if (type.find("Mac") != std::string::npos)
        title += " Mac";
    if (type.find("TKL") != std::string::npos)
        title += " tenkeyless";
    else if (type.find("Compact") != std::string::npos)
        title += " compact";
    else
        title += " full size";
    if (type.find("Space2") != std::string::npos)
        title += ", second space bar";
    return title;
}

// A key may consist of several rectangles. Their numbers are joined into one flat list, so two
// rectangles give eight numbers, and Keytop and KeyFrame keep the same rectangle order. The key
// needs at least one rectangle, because the first one decides its row.
void addKey(platform::XmlElement& root, const layouts::KeyboardLayout& layout,
            const layouts::LayoutKey& key) {
    std::string keytops;
    std::string frames;
    for (const layouts::UnitRect& r : key.rects) {
        if (!keytops.empty()) {
            keytops += ',';
            frames += ',';
        }
        keytops += rectText(layout.keytop(r));
        frames += rectText(layout.keyFrame(r));
    }
    // Adding 0.5 before the cut rounds to the nearest row: a y of 1.25 gives 1, and 1.5 gives 2.
    const int row = static_cast<int>(key.rects.front().y + 0.5);
    root.addGroup("KeytopEntry")
        .add("Type", "Button")
        .add("Name", key.name)
        .add("VKCode", "0x" + DefinitionDocument::hex4(key.usage))
        .add("Code", std::to_string(key.number))
        .add("Group", std::to_string(row))
        .add("Keytop", keytops)
        .add("KeyFrame", frames)
        .add("LedFrame", "");
}

void addLed(platform::XmlElement& root, const layouts::KeyboardLayout& layout,
            const layouts::LayoutLed& led) {
    // Indicator LEDs carry no key number: nothing per key applies to them.
    root.addGroup("KeytopEntry")
        .add("Type", "LedIndicator")
        .add("Name", led.name)
        .add("VKCode", "")
        .add("Code", "0")
        .add("Group", "0")
        .add("Keytop", "")
        .add("KeyFrame", "")
        .add("LedFrame", rectText(layout.ledFrame(led.rect)));
}

}  // namespace

// The name before the extension is built just as build() builds the model, so file and content
// agree. Change both together.
std::string DefinitionDocument::fileName(const layouts::KeyboardFamily& family,
                                         const layouts::KeyboardLayout& layout) {
    return family.code + std::string(1, layout.letter()) + ".q3k";
}

std::string DefinitionDocument::build(const layouts::KeyboardFamily& family,
                                      const layouts::KeyboardLayout& layout) {
    const std::string model = family.code + std::string(1, layout.letter());
    const layouts::PointRect body = layout.body();
    platform::XmlElement root("KeyboardProfile");
    // Offset holds four numbers here, the origin followed by the body's size. KeycapsNumbers
    // counts the keys alone, without the LED entries.
    root.add("Type", "KeyboardQ3")
        .add("Name", family.displayName + " " + layoutTitle(layout))
        .add("KeyboardType", model)
        .add("Offset", "0,0," + number(body.width) + "," + number(body.height))
        .add("ProfileExt", model)
        .add("ProfileVersion", model + "_1_2_0")
        .add("VendorID", DefinitionDocument::hex4(kVendorID))
        .add("ProductID", DefinitionDocument::hex4(family.productID))
        .add("InterfaceID", "0")
        .add("ModelNumber", model)
        .add("MultiDeviceModel", "true")
        .add("KeyboardLayout", layout.layoutType())
        .add("KeycapsNumbers", std::to_string(layout.keys().size()))
        .add("KeyboardImage", "keyboard.png")
        .add("KeytopImage", "keytop.png")
        .add("KeyboardBodyImage", "body.png")
        .add("APC", "Enable")
        .add("RGBLED", "Disable")
        .add("IndicatorLedSettings", "Enable")
        .add("CropFrameStyle", "FFED1C24,2")
        .add("LedRainbowLoopTiming", "100")
        .add("LedShootingStarLoopTiming", "50");
    for (const layouts::LayoutKey& key : layout.keys()) {
        addKey(root, layout, key);
    }
    for (const layouts::LayoutLed& led : layout.leds()) {
        addLed(root, layout, led);
    }
    return root.document();
}

std::string DefinitionDocument::hex4(unsigned value) {
    char text[8];
    // Shorter values are padded with zeros, so 0x250 gives "0250". The width is a minimum and does
    // not cut larger values down to four digits.
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

}  // namespace kalvero::resgen
