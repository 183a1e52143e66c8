/*
 * Builds the process-wide surroundings a keyboard needs, in dependency order: the Qt application,
 * a device plugged into the server, a HID backend linked to that server, then the entry that loads
 * and opens through it. The application, backend, frame and current device are shared by the whole
 * process, so only one instance may live at a time.
 */
#pragma once

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <string>

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "devsim/DeviceServer.h"
#include "devsim/InProcessLink.h"
#include "platform/core/Folders.h"
#include "platform/hid/HidBackend.h"
#include "platform/hid/SimHidBackend.h"
#include "resources/keyboards/LayoutCatalog.h"

namespace kalvero::bench {

// An offscreen application and a simulated keyboard served in this process,
// connected and loaded as the main window does it, its keys read into a
// picture `pictureHeight` points high.
class SimulatedKeyboard {
  public:
    // An already set QT_QPA_PLATFORM is kept; the variable must be in place before QApplication
    // reads it.
    SimulatedKeyboard(const std::string& model, double pictureHeight) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // QApplication keeps references to these, so they have to outlive it.
        static int argc = 1;
        static char name[] = "kalvero-bench";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        std::string error;
        const auto spec =
            devsim::DeviceSpec::parseLine("keyboard-q3 " + model + " 0x01100000 usb 01.05", error);
        server_->plug(*spec, error);
        platform::HidBackend::setCurrent(std::make_shared<platform::SimHidBackend>(
            std::make_shared<devsim::InProcessLink>(server_)));
        AppParam::mainFrame = platform::Rect{{0, 0}, {1000, pictureHeight}};
        keyboard = std::make_shared<KeyboardEntryQ3>();
        const auto* family = layouts::LayoutCatalog::familyOfModel(model);
        // The steps stop at the first failure and leave `ok` false. The fourth character of the
        // model completes the profile name: "Q4HA1E1102" gives the family code plus "A.q3k".
        ok = family != nullptr &&
             keyboard->loadProfile(*platform::Folders::resources() + "/Profile/" + family->code +
                                   model.substr(3, 1) + ".q3k") == AppError::NoError &&
             keyboard->open(0x01100000) == AppError::NoError &&
             keyboard->loadDeviceParam() == AppError::NoError;
        AppParam::setDevice(keyboard);
    }
    // Closes the entry while the backend and server still stand, then clears the shared pointers
    // to them.
    ~SimulatedKeyboard() {
        keyboard->close(true);
        AppParam::setDevice(nullptr);
        platform::HidBackend::setCurrent(nullptr);
    }

    std::shared_ptr<KeyboardEntryQ3> keyboard;
    bool ok = false;

  private:
    std::unique_ptr<QApplication> app_;
    std::shared_ptr<devsim::DeviceServer> server_ = std::make_shared<devsim::DeviceServer>();
};

}  // namespace kalvero::bench
