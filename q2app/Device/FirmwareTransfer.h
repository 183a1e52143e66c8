#pragma once

#include <functional>
#include <memory>
#include <string>

#include "q2app/Utility/Q2Enums.h"

namespace kalvero {
class IDeviceEntry;
}

namespace kalvero::q2 {

// Writes a checked firmware image into the connected older keyboard or mouse:
// reboot into the updater, wait for the device to return, announce the image
// (length and CRC-16), send it in blocks of 57 bytes, end, and wait for the
// restart. Main thread only; its waits keep the program's events (and so the
// progress panel) going.
class FirmwareTransfer {
  public:
    class Outcome {
      public:
        AppError result = AppError::NoError;
        // The message the user is shown; empty on success.
        std::string messageKey;
    };
    // Shows a status text (a localisation key) on the progress panel.
    using StatusCallback = std::function<void(const std::string& key)>;

    static constexpr double kKeyboardRebootWait = 10.0;
    static constexpr double kMouseRebootWait = 15.0;
    static constexpr double kSettleWait = 0.5;

    FirmwareTransfer(std::shared_ptr<IDeviceEntry> device, StatusCallback status);

    // The whole run with AppParam::firmwareFilePath and the device at
    // AppParam::selectDeviceLocation. The file is checked again first, so a
    // file that changed or vanished since it was chosen sends nothing.
    Outcome startUpdate();
    // Reboots the device into its updater and closes it; a device whose model
    // number is not 8 characters long is left open and sent nothing.
    AppError executeRebootForUpdate();
    // Announces and sends the image, then ends the update.
    AppError executeUpdate(const std::string& image);

  private:
    AppError waitKeyboard(const char* message);

    std::shared_ptr<IDeviceEntry> device_;
    StatusCallback status_;
};

}  // namespace kalvero::q2
