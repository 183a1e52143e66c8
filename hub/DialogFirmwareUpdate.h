#pragma once

#include "CommonSource/Controls/FirmwareProgressPanel.h"
#include "CommonSource/Utility/AppError.h"

namespace kalvero::hub {

// The progress view laid over the main window while a firmware image is sent.
class DialogFirmwareUpdate : public FirmwareProgressPanel {
  public:
    // Covers `mainView` (the main window's body) until it is dropped.
    explicit DialogFirmwareUpdate(QWidget& mainView);

    // Stops the indicator and, for a failure, says what went wrong.
    void showEnd(AppError result);
};

}  // namespace kalvero::hub
