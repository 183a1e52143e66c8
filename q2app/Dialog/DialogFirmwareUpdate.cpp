/*
 * Runs a firmware transfer for the current device and shows its progress texts in the panel.
 * startUpdate returns only when the transfer is over, and the callback feeds its messages to the
 * panel meanwhile.
 */
#include "q2app/Dialog/DialogFirmwareUpdate.h"

#include <QProgressBar>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppUtil.h"
#include "q2app/Device/FirmwareTransfer.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

DialogFirmwareUpdate::DialogFirmwareUpdate(QWidget& mainView)
    : FirmwareProgressPanel(mainView, AppParam::BackgroundColor) {}

AppError DialogFirmwareUpdate::startUpdate() {
    indicator->setRange(0, 0);  // busy
    FirmwareTransfer transfer(AppParam::device(), [this](const std::string& key) {
        displayMessage(Theme::localized(key));
    });
    const FirmwareTransfer::Outcome outcome = transfer.startUpdate();
    // Leaves the busy state and shows a full bar, after a failure as well as a success.
    indicator->setRange(0, 1);
    indicator->setValue(1);
    // An empty key means that there is nothing to tell the user; the result is returned either
    // way.
    if (!outcome.messageKey.empty()) {
        kalvero::AppUtil::messageBox(outcome.messageKey, "OK", "");
    }
    return outcome.result;
}

}  // namespace kalvero::q2
