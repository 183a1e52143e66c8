#pragma once

#include <QLabel>
#include <string>

#include "CommonSource/Controls/ThemedDialog.h"

namespace kalvero {

class BackgroundView;
class ZTButton;

// The message box: a localised message with OK and an optional Cancel,
// run application-modal over the main window through AppUtil::messageBox.
// OK ends the run with 1, Cancel and an unplugged keyboard with 0. From the
// keyboard, Return (or Enter) presses OK and Escape presses Cancel when the box
// has one.
class DialogMessageBox : public ThemedDialog {
  public:
    // Three localisation keys; an empty okKey shows "OK", an empty cancelKey
    // hides the Cancel button.
    DialogMessageBox(const std::string& messageKey, const std::string& okKey,
                     const std::string& cancelKey);

    // Children of window(), valid while the window exists.
    BackgroundView* baseView = nullptr;
    ZTButton* okButton = nullptr;
    ZTButton* cancelButton = nullptr;
    QLabel* messageLabel = nullptr;

    void pushOK();
    void pushCancel();

    // The hub's box lays the main window's mask itself and removes it on OK and
    // Cancel; it moves to its place but never closes on unplugging.
    static Options optionsForApplication();

  private:
    void buildLayout();
    void applyTheme();
    void applyTexts(const std::string& messageKey, const std::string& okKey,
                    const std::string& cancelKey);
    void dimMainWindowForHub();
    void end(int code);

    bool stateMask_ = false;
};

}  // namespace kalvero
