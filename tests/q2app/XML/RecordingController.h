/*
 * Gives the profile tests an IMainController to put into AppParam::mainController: window and
 * dialog calls do nothing or answer null, empty or false, and setRerirezedDeviceError() alone
 * leaves a trace.
 */
#pragma once

#include <memory>

#include <cstdint>
#include <optional>
#include <vector>

#include "q2app/Utility/IMainController.h"

namespace kalvero::q2::test {

// The main window's stand-in: records the locations of failed device commands.
class RecordingController : public IMainController {
  public:
    void updateKeyboardSettingsChanged() override {}
    QWidget* baseWindow() const override { return nullptr; }
    std::optional<platform::Rect> baseWindowFrame() const override { return std::nullopt; }
    void PlugInKeyboard() override {}
    void PlugOffKeyboard() override {}
    void setRerirezedDeviceError(std::int32_t location) override { errors.push_back(location); }
    void setDialogMask(bool) override {}
    bool hasMaskView() const override { return false; }
    void removeMaskView() override {}
    void setDialogMessageBox(std::shared_ptr<DialogMessageBox>) override {}
    bool isExistSameDeviceType() const override { return false; }
    // Kept in call order with repeats, so comparing the whole list also proves that an error was
    // reported just once.
    std::vector<std::int32_t> errors;
};

}  // namespace kalvero::q2::test
