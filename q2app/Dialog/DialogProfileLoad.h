#pragma once

#include <map>

#include "q2app/Dialog/ProfileLoadDialog.h"

namespace kalvero::q2 {

// Sends the APC levels and key locks of a keyboard profile (".prf").
class DialogProfileLoad : public ProfileLoadDialog {
  public:
    DialogProfileLoad();

    ZTCheckBox* checkBoxApcButton = nullptr;
    ZTCheckBox* checkBoxKeyLockButton = nullptr;

    // The parts chosen last, for the whole run of the program.
    static inline std::map<ProfileEntry, bool> profileLoad{{ProfileEntry::Apc, true},
                                                           {ProfileEntry::KeyLock, true}};

  protected:
    std::string extension() const override { return ".prf"; }
    bool containsProfile(const std::string& filePath) const override;
    AppError readComment(const std::string& filePath, std::string& comment) const override;
    AppError applyProfile(const std::string& filePath) override;
    void rememberPart(std::size_t index, bool on) override;
};

}  // namespace kalvero::q2
