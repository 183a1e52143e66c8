#pragma once

#include <QSize>
#include <string>

#include "q2app/Dialog/Q2Dialog.h"
#include "q2app/Utility/Q2Enums.h"

class QLabel;
class QLineEdit;

namespace kalvero::q2 {

class IMainController;
class ZTButton;

// Chooses the firmware file (.kvb) for the connected keyboard or mouse. Update
// checks the file against the device, asks, refuses while another device of
// the same model is connected, warns not to unplug, and ends the run with 1;
// the opener then stores filePath and starts the update. Cancel and
// closeAllWindow() end it with 0. The dialog sends nothing to the device.
class DialogFirmwareFileSelect : public Q2Dialog {
  public:
    static constexpr QSize kSize{500, 196};

    // `updatePath`: the file chosen last (or a folder); the chooser starts in
    // its folder.
    explicit DialogFirmwareFileSelect(const std::string& updatePath);
    ~DialogFirmwareFileSelect() override;

    // Children of window(), valid while the window exists.
    ZTButton* updateButton = nullptr;
    ZTButton* selectButton = nullptr;
    QLabel* updateLabel = nullptr;
    QLineEdit* updatePathLabel = nullptr;

    // Set by the opener; asked whether another device of the model is listed.
    IMainController* mainController = nullptr;
    // The folder the chooser starts in; after a choice, the chosen file.
    std::string filePath;

    void pushSelect();
    void pushUpdate();
    void pushCancel();

  private:
    // Whether the file suits the connected device; shows why not.
    AppError checkTargetFileType(const std::string& path);
    // Asks; false for No or Cancel, or when the dialog was closed meanwhile.
    bool confirmed(const std::string& messageKey, const std::string& okKey,
                   const std::string& cancelKey);
};

}  // namespace kalvero::q2
