#include "hub/DialogFirmwareUpdate.h"

#include <QLabel>
#include <QProgressBar>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "platform/ui/QtChild.h"

namespace kalvero::hub {

DialogFirmwareUpdate::DialogFirmwareUpdate(QWidget& mainView)
    : FirmwareProgressPanel(mainView, AppParam::BackgroundColor) {
    indicator->setRange(0, 0);
    // The message, the indicator and the status stand on a band of the
    // ground: through the see-through panel a card's texts would run under
    // them.
    const int top = textBlock->y();
    auto* band = platform::makeChild<BackgroundView>(
        updateView.data(),
        QRect(0, top, updateView->width(), textStatus->geometry().bottom() + 1 - top));
    band->backgroundColor = AppParam::BackgroundColor;
    band->lower();
    band->show();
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
