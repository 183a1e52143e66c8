#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommonSource/Utility/AppError.h"
#include "hub/HubDeviceList.h"

namespace kalvero::hub {

class DialogFirmwareUpdate;
class MainViewController;

// One firmware update of a newer keyboard over USB: open it, let the user
// choose and check a file, reboot the keyboard into its updater, send the
// checked image in 57-byte blocks, wait for the restart and open it again.
class FirmUpdate {
  public:
    static constexpr double kRebootSeconds = 10.0;
    static constexpr double kMouseRebootSeconds = 15.0;
    static constexpr double kSettleSeconds = 0.5;
    static constexpr double kRestartSeconds = 19.0;

    FirmUpdate(MainViewController& controller, std::int64_t location,
               HubDeviceList::InfoList deviceList);
    ~FirmUpdate();

    std::int64_t deviceLocation = -1;
    HubDeviceList::InfoList rerirezDeviceList;
    std::unique_ptr<DialogFirmwareUpdate> dlgUpdate;

    AppError runUpdate();
    AppError execFirmwareUpdate();
    AppError doFirmtUpdate();
    AppError executeRebootForUpdate();
    AppError waitAndOpenKeyboard(std::int64_t devicelocation, const char* message);
    AppError executeUpdate(const std::vector<std::uint8_t>& data);

  private:
    MainViewController& controller_;
    // The image the file dialog checked; only these bytes are sent.
    std::vector<std::uint8_t> checkedImage_;
};

}  // namespace kalvero::hub
