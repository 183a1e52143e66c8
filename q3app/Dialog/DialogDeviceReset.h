#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/Utility/AppError.h"

class QFrame;
class QLabel;

namespace kalvero {

class BackgroundView;
class DialogFrame;
class ZTButton;
class ZTCheckBox;
class ZTIconButton;

// Resets chosen groups of the keyboard's settings, one general request per
// checked group, in a fixed order; which groups exist and how they read
// follows the keyboard's features, connection and series. After the
// requests the settings are read back, the panels refreshed, the hub told
// the device name, and the run ends with 1.
class DialogDeviceReset : public ThemedDialog {
  public:
    enum class Side { left, right };

    DialogDeviceReset();
    ~DialogDeviceReset() override;

    // What the opener (the main window) provides for the sequence after the
    // requests: the panels' refresh, and the device's name and hardware
    // number for the hub.
    std::function<void()> initControlPanel;
    std::string nowDeviceName;
    std::string nowHardNumber;

    void checkAll_Click();
    void checkBox_Check();
    void Update_AllCheck();
    void pushReset();
    AppError Call_ResetDevice();
    void pushCancel();

    // The boxes in the order their requests go out.
    std::vector<ZTCheckBox*> checkBoxItems() const;
    // A box's request id; -1 for a box of no group.
    int requestId(const ZTCheckBox* box) const;

    // Children of window(), valid while the window exists.
    BackgroundView* baseView = nullptr;
    ZTIconButton* closeButton = nullptr;
    ZTButton* resetButton = nullptr;
    ZTButton* cancelButton = nullptr;
    QLabel* titleLabel = nullptr;
    ZTCheckBox* checkAllButton = nullptr;
    ZTCheckBox* checkDeviceNameButton = nullptr;
    ZTCheckBox* checkApcModeButton = nullptr;
    ZTCheckBox* checkApcCollect1Button = nullptr;
    ZTCheckBox* checkApcCollect2Button = nullptr;
    ZTCheckBox* checkApcCollect3Button = nullptr;
    ZTCheckBox* checkApcCollect4Button = nullptr;
    ZTCheckBox* checkKeyMapSurfaceButton = nullptr;
    ZTCheckBox* checkKeyMapAButton = nullptr;
    ZTCheckBox* checkKeyMapBButton = nullptr;
    ZTCheckBox* checkKeyMapCButton = nullptr;
    ZTCheckBox* checkKeyMapDButton = nullptr;
    ZTCheckBox* checkShortcutKeyButton = nullptr;
    ZTCheckBox* checkLedConfigButton = nullptr;
    ZTCheckBox* checkEcoModeButton = nullptr;
    ZTCheckBox* checkSpacerButton = nullptr;
    ZTCheckBox* checkMacroButton = nullptr;
    ZTCheckBox* checkMacroEditorButton = nullptr;
    QFrame* separateHorizontal1 = nullptr;
    QFrame* separateHorizontal2 = nullptr;

  private:
    struct Item {
        ZTCheckBox* control;
        int requestId;
        Side side;
    };

    ZTCheckBox* addBox(const std::string& titleKey, int requestId, Side side, bool listed);
    void buildBoxes();
    void hideByKeyboard();
    void autoposition();
    void Update_ApcCollectChecks();
    static bool usable(const ZTCheckBox* box);

    std::unique_ptr<DialogFrame> frame_;
    std::vector<Item> listItems_;
    bool isSupportResetApcALL_ = false;
    bool requestFailed_ = false;
};

}  // namespace kalvero
