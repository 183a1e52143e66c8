#pragma once

#include <string>

namespace kalvero {

// Shows AppUtil::messageBox through the themed DialogMessageBox. The programs
// call install() at start; the call lives beside the box because the box is
// built from the control kit, which itself stands on the utilities.
class MessageBoxPresenter {
  public:
    MessageBoxPresenter() = delete;

    static void install();

    // Creates the box, keeps it in the main window controller, places it
    // centred 80 points below the main window's top, runs it and closes it.
    // Returns 1 for OK, 0 for Cancel, for unplugging and without a controller.
    static int present(const std::string& messageKey, const std::string& okKey,
                       const std::string& cancelKey);
};

}  // namespace kalvero
