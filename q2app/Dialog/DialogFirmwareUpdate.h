#pragma once

#include "CommonSource/Controls/FirmwareProgressPanel.h"
#include "q2app/Utility/Q2Enums.h"

namespace kalvero::q2 {

// The progress panel laid over the main window while the connected keyboard
// or mouse takes the firmware file at AppParam::firmwareFilePath. The panel
// stays drawn through the whole run: the transfer's waits keep the program's
// events going. The run writes only textBlock.
class DialogFirmwareUpdate : public FirmwareProgressPanel {
  public:
    // Covers `mainView` (the main window's body) until it is dropped.
    explicit DialogFirmwareUpdate(QWidget& mainView);

    // The whole update; shows what went wrong in a message box. NoError on
    // success. Main thread only, once per object.
    AppError startUpdate();
};

}  // namespace kalvero::q2
