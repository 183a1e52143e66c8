#pragma once

#include <cstdint>
#include <memory>

#include "q2app/Device/DeviceEnumerator.h"

namespace kalvero::q2 {

class DeviceThumbnail;
class KeyboardListView;
class MainViewController;
class TabRouting;
struct MainWindowViews;

// The device picker: the panel that slides up over the window with a picture
// of each device offered, and the click beside it that closes it. The
// connection gives it the devices; a click on a device reaches the controller
// (rerirezDevice), which owns the picker and keeps the operations' names.
class KeyboardPicker {
  public:
    // The controller lays the mask the panel lies on and hears the clicks;
    // the tabs' pop-overs close as the panel opens or goes.
    KeyboardPicker(MainViewController& main, TabRouting& tabs, const MainWindowViews& views);
    ~KeyboardPicker();

    // The list's first state; the controller hears its clicks.
    void initKeyboardList();

    // Whether the picker panel is up in the window.
    bool isPickerShown() const;
    void removeAllItems();
    // An item for each device offered, `connected` the selected one; only
    // while the panel is up or `openView` opens it (a picker below the
    // window's edge gets its items when it opens).
    void showEntries(const DeviceEnumerator::EntryList& list, DeviceThumbnail& thumbnails,
                     std::int32_t connected, bool openView);
    void displayKeyboardList(bool listDisplay);
    // A click on the mask or the footer.
    void backgroundViewMouseDown();

    KeyboardListView& keyboardList() const { return *keyboardList_; }

  private:
    MainViewController& main_;
    TabRouting& tabs_;
    const MainWindowViews& views_;
    std::unique_ptr<KeyboardListView> keyboardList_;
};

}  // namespace kalvero::q2
