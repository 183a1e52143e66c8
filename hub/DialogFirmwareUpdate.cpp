#include "hub/DialogFirmwareUpdate.h"

#include <QProgressBar>

#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"

namespace kalvero::hub {

DialogFirmwareUpdate::DialogFirmwareUpdate(QWidget& mainView)
    : FirmwareProgressPanel(mainView, AppParam::BackgroundColor) {
    indicator->setRange(0, 0);
}

void DialogFirmwareUpdate::showEnd(AppError result) {
    indicator->setRange(0, 1);
    indicator->setValue(1);
    if (result == AppError::NoError) {
        return;
    }
    const char* key = result == AppError::FileRead     ? "FailedToAccessFile"
                      : result == AppError::DeviceOpen ? "KeyboardNotFound"
                                                       : "FailedToUpdateFirmware";
    AppUtil::messageBox(key, "OK", "");
}

}  // namespace kalvero::hub
