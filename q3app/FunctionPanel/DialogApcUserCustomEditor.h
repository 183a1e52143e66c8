#pragma once

#include <vector>

#include "CommonSource/Controls/ThemedDialog.h"

namespace kalvero {
class ZTBackgroundView;
class ZTButton;
class ZTSlider;
class ZTTextField;
}  // namespace kalvero

namespace kalvero::q3 {

class PanelApcController;

// The editor of one user-custom APC level's actuation point (0.8 to 3.0 mm).
// Save writes it into the keyboard at once and marks the settings changed;
// the level's dynamic-mode values are written back as they were. The window
// shows only its upper half: the dynamic-mode controls below stay hidden.
class DialogApcUserCustomEditor : public ThemedDialog {
  public:
    static constexpr int kWidth = 420;
    static constexpr int kFullHeight = 320;

    DialogApcUserCustomEditor();

    ZTBackgroundView* baseView;
    ZTButton* closeButton;
    ZTTextField* titleLabel;
    ZTTextField* labelActuationPoint;
    ZTSlider* sliderActuationPoint;
    ZTTextField* labelActuationPointValue;
    ZTTextField* labelActuationPointUnit;
    ZTButton* saveButton;
    ZTButton* revertButton;
    ZTButton* okButton;
    // The dynamic-mode controls, hidden.
    std::vector<QWidget*> dynamicModeControls;
    int targetUserIndex = -1;
    // The APC panel to refresh after a Save; set by the opener.
    PanelApcController* panelController = nullptr;

    // Prepares the dialog for user level `selectIndex` (0-15) and halves the
    // window's height; called once, before the dialog is placed.
    void InitDialogItem(int selectIndex);
    void changeSliderActuationPoint();
    void pushSave();
    void pushReset();
    void pushOK();

  private:
    void showValue();
};

}  // namespace kalvero::q3
