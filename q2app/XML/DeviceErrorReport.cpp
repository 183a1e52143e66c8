/*
 * Passes the selected device's location to the main controller, and does nothing when the location
 * is 0 or no controller is set.
 */
#include "q2app/XML/DeviceErrorReport.h"

#include "q2app/Utility/AppParam.h"
#include "q2app/Utility/IMainController.h"

namespace kalvero::q2 {

void DeviceErrorReport::report() {
    if (AppParam::selectDeviceLocation != 0 && AppParam::mainController) {
        AppParam::mainController->setRerirezedDeviceError(AppParam::selectDeviceLocation);
    }
}

}  // namespace kalvero::q2
