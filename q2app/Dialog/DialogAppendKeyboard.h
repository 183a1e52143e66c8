#pragma once

#include <string>

#include "q2app/Dialog/Q2Dialog.h"
#include "q2app/Utility/Q2Enums.h"

namespace kalvero::q2 {

// Chooses a keyboard definition (".key") to add and checks it: readable,
// version 1002 or later, and not older than a definition of its model in
// use. The result on Add is filePath, the chosen file.
class DialogAppendKeyboard : public Q2Dialog {
  public:
    explicit DialogAppendKeyboard(const std::string& keyboardPath);

    // Children of window(), valid while the window exists.
    QLabel* keyboardLabel = nullptr;
    // The chosen file's name; empty until a file was chosen.
    QLineEdit* keyboardPathLabel = nullptr;
    ZTButton* selectButton = nullptr;

    // The folder the chooser starts in, then the chosen file.
    std::string filePath;

    void pushSelect();
    void pushAdd();
    void pushCancel();
    // NoError accepts the file; a refusal has told the user why.
    AppError checkTargetFileType(const std::string& path);
};

}  // namespace kalvero::q2
