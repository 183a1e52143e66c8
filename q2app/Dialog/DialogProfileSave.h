/*
 * Declares the steps in which saving a keyboard profile differs from the general save dialog: file
 * extension, test for the model's member, reading of comments, writing and default name.
 */
#pragma once

#include "q2app/Dialog/ProfileSaveDialog.h"

namespace kalvero::q2 {

// Saves the connected keyboard's settings as a user profile (".prf").
class DialogProfileSave : public ProfileSaveDialog {
  public:
    DialogProfileSave();

  protected:
    std::string extension() const override { return ".prf"; }
    bool containsProfile(const std::string& filePath) const override;
    AppError readComment(const std::string& filePath, std::string& comment) const override;
    AppError writeProfile(const std::string& filePath,
                          const std::string& encodedComment) const override;
    std::string defaultName() const override;
};

}  // namespace kalvero::q2
