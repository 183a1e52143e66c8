#pragma once

#include <memory>

namespace kalvero::q2 {

class KeyboardListView;
class MainViewController;
struct MainWindowViews;

// The device picker: the panel that slides up over the window with a picture
// of each device offered, the buttons that open and close it, and the click
// beside it that closes it. A click on a device reaches the controller
// (rerirezDevice), which owns the picker and keeps the operations' names.
class KeyboardPicker {
  public:
    KeyboardPicker(MainViewController& main, const MainWindowViews& views);
    ~KeyboardPicker();

    // The list's first state; the controller hears its clicks.
    void initKeyboardList();

    // Whether the picker panel is up in the window.
    bool isPickerShown() const;
    void updateKeyboardListView(bool openView);
    void pushKeylist();
    void pushKeylistReturn();
    void displayKeyboardList(bool listDisplay);
    // A click on the mask or the footer.
    void backgroundViewMouseDown();

    KeyboardListView& keyboardList() const { return *keyboardList_; }

  private:
    MainViewController& main_;
    const MainWindowViews& views_;
    std::unique_ptr<KeyboardListView> keyboardList_;
};

}  // namespace kalvero::q2
