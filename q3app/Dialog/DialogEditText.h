#pragma once

#include <memory>
#include <string>

#include "CommonSource/Controls/ThemedDialog.h"

class QLabel;

namespace kalvero {

class BackgroundView;
class ZTButton;
class ZTEditMode;
class ZTIconButton;
class DialogFrame;

// The one-line text entry the panels ask names and codes with: the field
// takes only the mode's characters up to its length, OK trims the text (a
// trimmed text is shown first and needs a second OK) and checks a two-digit
// code against 0xDF. Ends with 1 (OK, editText() holds the text) or 0. It is
// placed by the opener's initPosition; the main window ends it through
// closeAllWindow() when the keyboard is lost.
class DialogEditText : public ThemedDialog {
  public:
    // The raw value is the number of characters the field takes.
    enum class EditMode : int { None = -1, Hex2 = 2, Hex4 = 4, Ascii16 = 16, Ascii32 = 32 };

    DialogEditText();
    ~DialogEditText() override;

    // The caption left of the field; only used when set before setDialogEditText.
    std::string editTextTitle;

    void setDialogEditText(const std::string& title, const std::string& edit, EditMode mode);
    // The accepted text, after a run that ended with 1.
    const std::string& editText() const { return editText_; }
    EditMode editMode() const { return editMode_; }

    void pushOK();
    void pushCancel();
    void textAction();
    // Hides the window at once and ends this dialog's run with 0 half a second later.
    void closeAllWindow();

    // Children of window(), valid while the window exists.
    BackgroundView* baseView = nullptr;
    ZTIconButton* closeButton = nullptr;
    ZTButton* okButton = nullptr;
    ZTButton* cancelButton = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* textEditLabel = nullptr;
    ZTEditMode* textEdit = nullptr;

  private:
    std::unique_ptr<DialogFrame> frame_;
    EditMode editMode_ = EditMode::Ascii32;
    std::string editText_;
};

}  // namespace kalvero
