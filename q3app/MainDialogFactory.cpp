#include "q3app/MainDialogFactory.h"

#include "q3app/StandInDialog.h"

namespace kalvero::q3 {

std::shared_ptr<ThemedDialog> MainDialogFactory::make(MainDialog dialog) {
    switch (dialog) {
        case MainDialog::ProfileManager:
            return std::make_shared<StandInDialog>("DialogProfileManager");
        case MainDialog::DeviceReset:
            return std::make_shared<StandInDialog>("DialogDeviceReset");
        case MainDialog::AccessorySettings:
            return std::make_shared<StandInDialog>("DialogAccessorySettings");
        case MainDialog::Print:
            return std::make_shared<StandInDialog>("DialogPrint");
        case MainDialog::Settings:
            return std::make_shared<StandInDialog>("DialogSettings");
        case MainDialog::FirmwareCheck:
            return std::make_shared<StandInDialog>("DialogFirmwareCheck");
    }
    return nullptr;
}

}  // namespace kalvero::q3
