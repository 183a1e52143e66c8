#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommonSource/Controls/KeyChordEditor.h"
#include "q2app/Dialog/Q2Dialog.h"

namespace kalvero {
class CustomKeyTextField;
}

namespace kalvero::q2 {

// Captures the key combination a mouse button is to send: a click into the
// field starts the capture, the keys then held make the chord (at most three
// modifiers and one other key), releasing them all ends it. Keys are taken
// only while the dialog is the active window. One dialog is the program's at
// a time: each opening makes it anew with loadUI().
class DialogCustomKeySetting : public Q2Dialog {
    // First, so that customKeyCodeList can name its list.
    KeyChordEditor editor_;

  public:
    DialogCustomKeySetting();
    ~DialogCustomKeySetting() override;

    // The dialog of the last opening (a fresh one before the first).
    static std::shared_ptr<DialogCustomKeySetting> sharedManager();
    // A fresh dialog, from now on the shared one: an empty chord, the
    // placeholder and OK disabled.
    static std::shared_ptr<DialogCustomKeySetting> loadUI();

    // The chord as virtual key codes: filled by the opener, read after OK.
    std::vector<std::int64_t>& customKeyCodeList;

    // A child of window(), valid while the window exists.
    CustomKeyTextField* textCustomKey = nullptr;

    // Shows the chord, sorted into display order in place.
    void showCustomText();
    void pushOK();
    void pushCancel();

    bool isWindowClose() const { return editor_.chord().isClosed(); }
    const std::vector<std::int64_t>& pressKeyList() const { return editor_.chord().pressKeyList(); }

  protected:
    void windowWillClose() override;
};

}  // namespace kalvero::q2
