/*
 * Wraps device writes in a pause of polling and flags unsent settings, telling the main controller
 * when there is one.
 */
#include "q3app/KeyboardView/KeyboardWrites.h"

#include "CommonSource/Utility/AppParam.h"

namespace kalvero::q3::keyboardWrites {

void withPollingStopped(const std::function<void()>& writes) {
    IMainViewController* main = AppParam::mainController;
    // Read once, so stop and restart reach the same controller; without one the writes still run.
    if (main != nullptr) {
        main->stopDevicePolling();
    }
    writes();
    if (main != nullptr) {
        main->startDevicePolling();
    }
}

void markSettingsChanged() {
    AppParam::keyboardSettingsChanged = true;
    if (IMainViewController* main = AppParam::mainController) {
        main->updateKeyboardSettingsChanged();
    }
}

}  // namespace kalvero::q3::keyboardWrites
