/*
 * Builds a plain-text listing of a definition, one field per line. Derived definitions call this
 * description first and append their own lines through the same describe helper, so that the
 * values line up.
 */
#include "CommonSource/XML/DeviceProfile.h"

#include <cstdio>

#include "CommonSource/XML/ProfileText.h"

namespace kalvero {

void DeviceProfile::describe(std::string& text, const char* label, const std::string& value) {
    std::string line = std::string(label) + ":";
    // Sets the label column to 22 characters: "type:" has 5 and gets 17 spaces.
    line.resize(22, ' ');
    text += line + value + "\n";
}

std::string DeviceProfile::description() const {
    std::string text = "\n== KeyboarProfiletype ==\n";
    describe(text, "type", type);
    describe(text, "name", name);
    describe(text, "profileExt", profileExt);
    describe(text, "profileVersion", profileVersion);
    describe(text, "vendorID", vendorID);
    describe(text, "productID", productID);
    describe(text, "interfaceID", interfaceID);
    describe(text, "modelNumber", modelNumber);
    describe(text, "multiDeviceModel", multiDeviceModel ? "true" : "false");
    describe(text, "dProfileVersion", ProfileText::formatReal(dProfileVersion));
    describe(text, "profilePath", profilePath);
    return text;
}

}  // namespace kalvero
