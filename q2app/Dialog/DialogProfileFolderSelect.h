#pragma once

#include <string>

#include "q2app/Dialog/Q2Dialog.h"

namespace kalvero::q2 {

// Chooses the folder of the user profiles: typed or picked with a folder
// chooser; OK creates the folder (with its parents) and accepts it only when
// a file can be written into it. The result on OK is filePath, ending in "/".
class DialogProfileFolderSelect : public Q2Dialog {
  public:
    explicit DialogProfileFolderSelect(const std::string& folderPath);

    // Children of window(), valid while the window exists.
    QLabel* folderLabel = nullptr;
    QLineEdit* folderPathLabel = nullptr;
    ZTButton* selectButton = nullptr;

    std::string filePath;

    void pushOK();
    void pushCancel();
    void pushSelect();

  private:
    void refuse();
};

}  // namespace kalvero::q2
