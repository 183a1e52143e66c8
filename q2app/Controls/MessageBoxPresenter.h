#pragma once

#include <string>

namespace kalvero::q2 {

// Shows AppUtil::messageBox through the older program's DialogMessageBox;
// the program calls install() at start.
class MessageBoxPresenter {
  public:
    MessageBoxPresenter() = delete;

    static void install();
    // Creates the box, keeps it in the main window controller, places it
    // centred 80 points below the main window's top, runs it and closes it.
    // Without a main window controller the box is shown where it stands.
    // Returns 1 for OK, 0 for Cancel.
    static int present(const std::string& messageKey, const std::string& okKey,
                       const std::string& cancelKey);
};

}  // namespace kalvero::q2
