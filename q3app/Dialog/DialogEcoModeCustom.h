#pragma once

#include <memory>

#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/Utility/AppError.h"
#include "CommonSource/Utility/KeyboardEnums.h"

class QLabel;

namespace kalvero {

class BackgroundView;
class DialogFrame;
class KeyboardEntryQ3;
class ZTButton;
class ZTIconButton;
class ZTPopupButton;
class ZTRadioButton;

// The keyboard's custom eco mode: LED on or off, the action (power off,
// wireless off, always on) and its duration of 10 to 180 minutes, preset
// from ROM page 54. The dialog only collects them; after OK its opener
// writes them (writeEcoModeCustom). Without the feature every control and OK
// are disabled; the Q4 series has no LED row and no power-off action.
class DialogEcoModeCustom : public ThemedDialog {
  public:
    DialogEcoModeCustom();
    ~DialogEcoModeCustom() override;

    void selectLedRadio(Q3_EcoModeCustomLED led);
    void selectActionPopup(Q3_EcoModeCustomAction action);
    void pushLedOn();
    void pushLedOff();
    void selectedActionPopup();
    void pushOK();
    void pushCancel();

    // The opener's part after OK: page 54 takes the duration, the LED and
    // the action chosen, and goes to the keyboard.
    AppError writeEcoModeCustom(KeyboardEntryQ3& keyboard) const;

    // Children of window(), valid while the window exists.
    BackgroundView* baseView = nullptr;
    ZTIconButton* closeButton = nullptr;
    ZTButton* okButton = nullptr;
    ZTButton* cancelButton = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* ledLabel = nullptr;
    QLabel* actionLabel = nullptr;
    QLabel* durationLabel = nullptr;
    ZTRadioButton* ledOnRadio = nullptr;
    ZTRadioButton* ledOffRadio = nullptr;
    ZTPopupButton* actionPopup = nullptr;
    ZTPopupButton* durationPopup = nullptr;

  private:
    void buildLayout();
    void presetFromKeyboard(KeyboardEntryQ3& keyboard);
    void withoutLedRow();
    void selectDuration(int minutes);

    std::unique_ptr<DialogFrame> frame_;
    // Page 54's bytes as OK found them; the controls go with the window.
    int chosenDuration_ = 30;
    int chosenLed_ = 1;
    int chosenAction_ = 1;
};

}  // namespace kalvero
