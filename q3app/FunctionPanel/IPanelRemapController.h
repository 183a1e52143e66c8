#pragma once

namespace kalvero::q3 {

// The key remap panel as the main window sees it.
class IPanelRemapController {
  public:
    virtual ~IPanelRemapController() = default;
    virtual void initControler() = 0;
    // Refreshes the function list for the keymap side now shown.
    virtual void Check_KeyMapFunction() = 0;
};

}  // namespace kalvero::q3
