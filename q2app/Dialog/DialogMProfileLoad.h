#pragma once

#include <map>

#include "q2app/Dialog/ProfileLoadDialog.h"

namespace kalvero::q2 {

// Sends the buttons, LED, DPI stages and lift-off distance of a mouse profile
// (".mprf").
class DialogMProfileLoad : public ProfileLoadDialog {
  public:
    DialogMProfileLoad();

    ZTCheckBox* checkBoxButtonButton = nullptr;
    ZTCheckBox* checkBoxLedButton = nullptr;
    QLabel* sensorGroupLabel = nullptr;
    ZTCheckBox* checkBoxSensorDpiButton = nullptr;
    ZTCheckBox* checkBoxSensorLodButton = nullptr;

    // The parts chosen last, for the whole run of the program.
    static inline std::map<MProfileEntry, bool> profileLoad{{MProfileEntry::Button, true},
                                                            {MProfileEntry::LED, true},
                                                            {MProfileEntry::SensorDPI, true},
                                                            {MProfileEntry::SensorLoD, true}};

  protected:
    std::string extension() const override { return ".mprf"; }
    bool containsProfile(const std::string& filePath) const override;
    AppError readComment(const std::string& filePath, std::string& comment) const override;
    AppError applyProfile(const std::string& filePath) override;
    void rememberPart(std::size_t index, bool on) override;
};

}  // namespace kalvero::q2
