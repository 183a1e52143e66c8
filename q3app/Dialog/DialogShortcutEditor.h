#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CommonSource/Controls/ThemedDialog.h"
#include "platform/ui/KeyChordCapture.h"
#include "CommonSource/Controls/CustomKeyTextFieldDelegate.h"

class QLabel;

namespace kalvero {

class BackgroundView;
class CustomKeyTextField;
class DialogFrame;
class KeyboardEntryQ3;
class ZTButton;
class ZTIconButton;

namespace platform {
class KeyCapture;
}  // namespace platform

// Edits one shortcut slot of the keyboard (ROM page 45, bytes 2n and 2n + 1:
// the HID modifier byte and a key's usage) by capturing a chord of at most
// three modifiers and one key from the real keyboard: a click on the chord
// field starts the capture, releasing every key ends it. OK writes the slot
// and ends with 1; Cancel and unplugging end with 0.
class DialogShortcutEditor : public ThemedDialog, public CustomKeyTextFieldDelegate {
    // First, so that customKeyCodeList can name its list.
    platform::KeyChordCapture chord_;

  public:
    DialogShortcutEditor();
    ~DialogShortcutEditor() override;

    // The slot edited.
    int Tag = 0;
    // The chord, as virtual key codes in display order once shown.
    std::vector<std::int64_t>& customKeyCodeList;

    // Sets the chord from the slot in the keyboard model's edit copy; an empty
    // slot leaves the placeholder and OK disabled.
    void presetFromKeyboard(const KeyboardEntryQ3& keyboard);
    void showCustomText();

    void pushOK();
    void pushCancel();
    void clickTextField() override;

    // The slot's chord as the remap lists show it, "(L Ctrl + A)", or "" for
    // an empty slot.
    static std::string stringShortcutKey(const KeyboardEntryQ3& keyboard, int index);

    bool isWindowClose() const { return chord_.isClosed(); }
    const std::vector<std::int64_t>& pressKeyList() const { return chord_.pressKeyList(); }

    // Children of window(), valid while the window exists.
    BackgroundView* baseView = nullptr;
    ZTIconButton* closeButton = nullptr;
    ZTButton* okButton = nullptr;
    ZTButton* cancelButton = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* textEditLabel = nullptr;
    CustomKeyTextField* textCustomKey = nullptr;

  protected:
    void windowWillClose() override;

  private:
    void chordChanged(bool captureEnded);
    void enableDisableOKButton();
    void send_KeyboardParam();

    std::unique_ptr<DialogFrame> frame_;
    std::unique_ptr<platform::KeyCapture> capture_;
};

}  // namespace kalvero
