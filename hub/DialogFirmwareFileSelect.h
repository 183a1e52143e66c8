#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/Utility/AppError.h"
#include "hub/HubDeviceList.h"

class QLabel;

namespace kalvero {
class BackgroundView;
class ZTButton;
class ZTIconButton;
}  // namespace kalvero

namespace kalvero::platform {
class FilePanel;
}  // namespace kalvero::platform

namespace kalvero::hub {

// Chooses and checks a firmware file for the keyboard being updated (the
// connected device), warns while another keyboard of its kind is connected,
// asks twice, and ends with 1 only for a file that passed and was confirmed.
class DialogFirmwareFileSelect : public ThemedDialog {
  public:
    static constexpr QSize kSize{520, 240};

    DialogFirmwareFileSelect(const std::string& updatePath, std::int64_t deviceLocation,
                             HubDeviceList::InfoList deviceInfoList);
    ~DialogFirmwareFileSelect() override;

    BackgroundView* baseView = nullptr;
    ZTIconButton* closeButton = nullptr;
    ZTButton* updateButton = nullptr;
    ZTButton* cancelButton = nullptr;
    ZTButton* selectButton = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* updateLabel = nullptr;
    QLabel* updatePathLabel = nullptr;

    std::string modelNumber;
    std::string filePath;
    std::int64_t deviceLocation = -1;
    HubDeviceList::InfoList rerirezDeviceList;
    // The image that passed the check; the transfer sends exactly these bytes.
    std::vector<std::uint8_t> checkedImage;
    // The file panel while it is up, so that closeAllWindow() can close it.
    std::unique_ptr<platform::FilePanel> openPanel;

    void pushSelect();
    void pushUpdate();
    void pushCancel();
    // Closes the dialog from outside (a device was removed): 0 half a second later.
    void closeAllWindow();
    AppError checkTargetFileType(const std::string& path);
    bool isExistSameDeviceType() const;

  private:
    void buildLayout();
};

}  // namespace kalvero::hub
