#pragma once

#include <memory>

#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/Utility/KeyboardEnums.h"

class QLabel;

namespace kalvero {

class BackgroundView;
class DialogFrame;
class IMainViewController;
class ZTButton;
class ZTIconButton;
class ZTRadioButton;

// Which key-spacer accessory is fitted (none, 2 mm, 3 mm): byte 0 of ROM
// page 53. OK writes a changed choice and marks the settings; it ends with 1
// either way. Cancel and unplugging end with 0 and write nothing.
class DialogAccessorySettings : public ThemedDialog {
  public:
    DialogAccessorySettings();
    ~DialogAccessorySettings() override;

    // Set by the opener; told when the choice changed the keyboard.
    IMainViewController* mainController = nullptr;

    // Texts, and the choice read from the keyboard model's edit copy.
    void InitDialogItem();
    void pushRadioSpacerNone();
    void pushRadioSpacer2();
    void pushRadioSpacer3();
    void pushOK();
    void pushCancel();

    Q3_SpacerSetting spacerSetting() const { return spacerSetting_; }

    // Children of window(), valid while the window exists.
    BackgroundView* baseView = nullptr;
    ZTIconButton* closeButton = nullptr;
    ZTButton* okButton = nullptr;
    ZTButton* cancelButton = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* titleAutoSpacer = nullptr;
    ZTRadioButton* autoSpacerRadio1 = nullptr;
    ZTRadioButton* autoSpacerRadio2 = nullptr;
    ZTRadioButton* autoSpacerRadio3 = nullptr;
    QLabel* spacerMessage = nullptr;

  private:
    void choose(Q3_SpacerSetting setting);

    std::unique_ptr<DialogFrame> frame_;
    Q3_SpacerSetting spacerSetting_ = Q3_SpacerSetting::None;
};

}  // namespace kalvero
