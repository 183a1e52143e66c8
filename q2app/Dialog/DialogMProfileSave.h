#pragma once

#include "q2app/Dialog/ProfileSaveDialog.h"

namespace kalvero::q2 {

// Saves the connected mouse's settings as a user profile (".mprf").
class DialogMProfileSave : public ProfileSaveDialog {
  public:
    DialogMProfileSave();

  protected:
    std::string extension() const override { return ".mprf"; }
    bool containsProfile(const std::string& filePath) const override;
    AppError readComment(const std::string& filePath, std::string& comment) const override;
    AppError writeProfile(const std::string& filePath,
                          const std::string& encodedComment) const override;
    std::string defaultName() const override;

  public:
    // The mouse's default name: its model-number prefix, "_" and a number.
    std::string CreateNextFileName() const;
};

}  // namespace kalvero::q2
