/*
 * Builds the XML definition of an older keyboard from an entry of models() and a layout the caller
 * supplies. placement() works out where the layout's body sits in the main view, and build()
 * writes that origin as the Offset. Key rectangles stay in the layout's own picture coordinates.
 * The entries follow in the order keys, Fn key, LEDs, and unlike those of DefinitionDocument they
 * have no VKCode field.
 */
#include "resources/definitions/OlderKeyboardDocument.h"

#include <cstdio>

#include "platform/files/XmlElement.h"
#include "resources/definitions/DefinitionDocument.h"

namespace kalvero::resgen {
namespace {

// Trailing zeros stay: 2 is written as "2.00", where DefinitionDocument writes "2".
std::string twoPlaces(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string twoPlacesRect(double x, double y, double width, double height) {
    return twoPlaces(x) + "," + twoPlaces(y) + "," + twoPlaces(width) + "," + twoPlaces(height);
}

std::string twoPlacesRect(const layouts::PointRect& r) {
    return twoPlacesRect(r.x, r.y, r.width, r.height);
}

}  // namespace

// The list is built on the first call and lives until the program ends, so references to its
// entries stay valid.
const std::vector<OlderKeyboardDocument::Model>& OlderKeyboardDocument::models() {
    // One with APC and indicator LED settings, one with neither.
    static const std::vector<Model> list = {
        {"TX1234AB", "KALVERO TX US", "KALVERO_Q2_MAC_US109", 0x0250, true, 'B'},
        {"TX5678CD", "KALVERO TX JIS", "KALVERO_JP112", 0x0251, false, 'C'}};
    return list;
}

// The area is given from the bottom and the result from the top, so y starts at 560 - (205 + 330)
// = 25, the strip above the area. A body of 900 by 300 then lands at x = 2 + 96 / 2 = 50 and y =
// 25 + 30 / 2 = 40. A body larger than the area would stick out equally on both sides.
layouts::PointRect OlderKeyboardDocument::placement(const layouts::KeyboardLayout& layout) {
    const layouts::PointRect body = layout.body();
    // The area's top, counted from the view's top, is the height above it.
    return layouts::PointRect{
        kAreaX + (kAreaWidth - body.width) / 2,
        kMainViewHeight - (kAreaY + kAreaHeight) + (kAreaHeight - body.height) / 2, body.width,
        body.height};
}

layouts::PointRect OlderKeyboardDocument::fnKey(const layouts::KeyboardLayout& layout) {
    // For a body 900 wide the key runs from x 864 to 892, which leaves 8 points to the right edge,
    // and from y 4 to 16.
    return layouts::PointRect{layout.body().width - 36, 4, 28, 12};
}

// The layout is taken as given and not compared with model.layoutLetter, so the caller has to pass
// the one that belongs to the model.
std::string OlderKeyboardDocument::build(const Model& model,
                                         const layouts::KeyboardLayout& layout) {
    const layouts::PointRect placed = placement(layout);
    const std::string enable = model.apcAndIndicators ? "Enable" : "Disable";
    platform::XmlElement root("KeyboardProfile");
    // Offset holds only the origin here, without the size. KeycapsNumbers is one more than the
    // layout's keys because the Fn entry added below counts too. APC and IndicatorLedSettings
    // share one flag and so are always enabled or disabled together.
    root.add("Type", "Keyboard")
        .add("Name", model.name)
        .add("KeyboardType", model.keyboardType)
        .add("Offset", twoPlaces(placed.x) + "," + twoPlaces(placed.y))
        .add("ProfileExt", model.modelNumber)
        .add("ProfileVersion", model.modelNumber + "_1_2_0")
        .add("VendorID", DefinitionDocument::hex4(kVendorID))
        .add("ProductID", DefinitionDocument::hex4(model.productID))
        .add("InterfaceID", "0")
        .add("ModelNumber", model.modelNumber)
        .add("MultiDeviceModel", "false")
        .add("KeyboardLayout", layout.layoutType())
        .add("KeycapsNumbers", std::to_string(layout.keys().size() + 1))
        .add("KeyboardImage", kThumbnailMember)
        .add("KeytopImage", kKeytopMember)
        .add("KeyboardBodyImage", kBodyMember)
        .add("APC", enable)
        .add("RGBLED", "Disable")
        .add("IndicatorLedSettings", enable)
        .add("CropFrameStyle", "FFED1C24,2")
        .add("LedRainbowLoopTiming", "100")
        .add("LedShootingStarLoopTiming", "50");
    // Each key needs at least one rectangle, since its row is the first one's y rounded to the
    // nearest whole number.
    for (const layouts::LayoutKey& key : layout.keys()) {
        std::string keytops;
        std::string frames;
        for (const layouts::UnitRect& r : key.rects) {
            if (!keytops.empty()) {
                keytops += ',';
                frames += ',';
            }
            keytops += twoPlacesRect(layout.keytop(r));
            frames += twoPlacesRect(layout.keyFrame(r));
        }
        root.addGroup("KeytopEntry")
            .add("Type", "Button")
            .add("Name", key.name)
            .add("Code", std::to_string(key.number))
            .add("Group", std::to_string(static_cast<int>(key.rects.front().y + 0.5)))
            .add("Keytop", keytops)
            .add("KeyFrame", frames)
            .add("LedFrame", "");
    }
    // The keyboard's own function key: drawn, but without a device code.
    const std::string fn = twoPlacesRect(fnKey(layout));
    // Fn is not among the layout's keys, so it gets its entry by hand, in row 0. Keytop and
    // KeyFrame are the same rectangle.
    root.addGroup("KeytopEntry")
        .add("Type", "Button")
        .add("Name", "Fn")
        .add("Code", "255")
        .add("Group", "0")
        .add("Keytop", fn)
        .add("KeyFrame", fn)
        .add("LedFrame", "");
    // LEDs have Code 0 and only a LedFrame, and they are not part of KeycapsNumbers.
    for (const layouts::LayoutLed& led : layout.leds()) {
        root.addGroup("KeytopEntry")
            .add("Type", "LedIndicator")
            .add("Name", led.name)
            .add("Code", "0")
            .add("Group", "0")
            .add("Keytop", "")
            .add("KeyFrame", "")
            .add("LedFrame", twoPlacesRect(layout.ledFrame(led.rect)));
    }
    return root.document();
}

}  // namespace kalvero::resgen
