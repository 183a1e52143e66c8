/*
 * Turns a parsed spec into the model its kind names, handing each constructor only the settings
 * that kind uses. The firmware text is converted first, so a bad version is reported even when the
 * kind is unknown too. A null result comes with a reason in error; on success error is left as it
 * was.
 */
#include "devsim/DeviceFactory.h"

#include "devsim/DeviceIdentity.h"
#include "devsim/KeyboardQ2Model.h"
#include "devsim/KeyboardQ3Model.h"
#include "devsim/MouseModel.h"

namespace kalvero::devsim {

std::unique_ptr<DeviceModel> DeviceFactory::make(const DeviceSpec& spec, std::string& error) {
    const auto firmware = DeviceIdentity::parseFirmware(spec.firmwareVersion);
    if (!firmware) {
        error = "bad firmware version: " + spec.firmwareVersion;
        return nullptr;
    }
    if (spec.kind == "keyboard-q3") {
        // A product ID given in the spec wins, even 0; the model's default applies only when none
        // was given.
        return std::make_unique<KeyboardQ3Model>(
            spec.modelNumber, *firmware, spec.bluetooth,
            KeyboardQ3Image::makeDefault(spec.modelNumber, spec.hardwareNumber),
            spec.productID.value_or(KeyboardQ3Model::kDefaultProductID));
    }
    if (spec.kind == "keyboard-q2") {
        return std::make_unique<KeyboardQ2Model>(
            spec.modelNumber, *firmware,
            spec.productID.value_or(KeyboardQ2Model::kDefaultProductID));
    }
    if (spec.kind == "mouse") {
        return std::make_unique<MouseModel>(spec.modelNumber, *firmware, spec.bluetooth,
                                            spec.productID.value_or(MouseModel::kDefaultProductID));
    }
    error = "unknown device kind: " + spec.kind;
    return nullptr;
}

}  // namespace kalvero::devsim
