#pragma once

#include <string>

#include "CommonSource/Controls/ThemedDialog.h"

namespace kalvero::q3 {

// Serves a dialog of the main window that is not built yet: the themed modal
// dialog with the dialog's name and an OK button that ends it with 1. It is
// placed, masked and closed on unplugging as every dialog is.
class StandInDialog : public ThemedDialog {
  public:
    explicit StandInDialog(const std::string& name);
    const std::string& name() const { return name_; }

  private:
    std::string name_;
};

}  // namespace kalvero::q3
