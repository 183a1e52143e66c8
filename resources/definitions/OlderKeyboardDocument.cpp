#include "resources/definitions/OlderKeyboardDocument.h"

#include <cstdio>

#include "platform/files/XmlElement.h"
#include "resources/definitions/DefinitionDocument.h"

namespace kalvero::resgen {
namespace {

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string rectText(double x, double y, double width, double height) {
    return number(x) + "," + number(y) + "," + number(width) + "," + number(height);
}

std::string rectText(const layouts::PointRect& r) {
    return rectText(r.x, r.y, r.width, r.height);
}

std::string hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

}  // namespace

std::string OlderKeyboardDocument::build(const Model& model,
                                         const layouts::KeyboardLayout& layout) {
    const layouts::PointRect body = layout.body();
    // The body centred in the keys' area; the area's top, counted from the
    // view's top, is the height above it.
    const double offsetX = kAreaX + (kAreaWidth - body.width) / 2;
    const double offsetY =
        kMainViewHeight - (kAreaY + kAreaHeight) + (kAreaHeight - body.height) / 2;
    const std::string enable = model.apcAndIndicators ? "Enable" : "Disable";
    platform::XmlElement root("KeyboardProfile");
    root.add("Type", "Keyboard")
        .add("Name", model.name)
        .add("KeyboardType", model.keyboardType)
        .add("Offset", number(offsetX) + "," + number(offsetY))
        .add("ProfileExt", model.modelNumber)
        .add("ProfileVersion", model.modelNumber + "_1_2_0")
        .add("VendorID", hex4(kVendorID))
        .add("ProductID", hex4(model.productID))
        .add("InterfaceID", "0")
        .add("ModelNumber", model.modelNumber)
        .add("MultiDeviceModel", "false")
        .add("KeyboardLayout", layout.layoutType())
        .add("KeycapsNumbers", std::to_string(layout.keys().size() + 1))
        .add("KeyboardImage", "keyboard.png")
        .add("KeytopImage", "keytop.png")
        .add("KeyboardBodyImage", "body.png")
        .add("APC", enable)
        .add("RGBLED", "Disable")
        .add("IndicatorLedSettings", enable)
        .add("CropFrameStyle", "FFED1C24,2")
        .add("LedRainbowLoopTiming", "100")
        .add("LedShootingStarLoopTiming", "50");
    for (const layouts::LayoutKey& key : layout.keys()) {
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
    const std::string fn = rectText(body.width - 36, 4, 28, 12);
    root.addGroup("KeytopEntry")
        .add("Type", "Button")
        .add("Name", "Fn")
        .add("Code", "255")
        .add("Group", "0")
        .add("Keytop", fn)
        .add("KeyFrame", fn)
        .add("LedFrame", "");
    for (const layouts::LayoutLed& led : layout.leds()) {
        root.addGroup("KeytopEntry")
            .add("Type", "LedIndicator")
            .add("Name", led.name)
            .add("Code", "0")
            .add("Group", "0")
            .add("Keytop", "")
            .add("KeyFrame", "")
            .add("LedFrame", rectText(layout.ledFrame(led.rect)));
    }
    return root.document();
}

}  // namespace kalvero::resgen
