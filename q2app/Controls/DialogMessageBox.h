#pragma once

#include <QLabel>
#include <string>

#include "CommonSource/Controls/ThemedDialog.h"

namespace kalvero {
class BackgroundView;
}

namespace kalvero::q2 {

class ZTButton;

// The older program's message box: a localised message in white with OK and
// an optional Cancel, in fixed colours. OK ends the run with 1, Cancel with 0.
// When the main window shows no dialog mask the box puts one up and takes it
// down again when a button ends it.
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
    // Whether the box put up the main window's mask itself.
    bool stateMask() const { return stateMask_; }

  protected:
    // The older program's main window controller.
    IDialogHost* mainWindowHost() const override;

  private:
    void buildLayout();
    void applyTexts(const std::string& messageKey, const std::string& okKey,
                    const std::string& cancelKey);
    void end(int code);

    bool stateMask_ = false;
};

}  // namespace kalvero::q2
