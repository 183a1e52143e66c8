#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CommonSource/Controls/KeyChordEditor.h"
#include "CommonSource/Controls/ThemedDialog.h"

class QLabel;

namespace kalvero {

class BackgroundView;
class CustomKeyTextField;
class DialogFrame;
class KeyboardEntryQ3;
class ZTButton;
class ZTIconButton;

// Edits one shortcut slot of the keyboard (ROM page 45, bytes 2n and 2n + 1:
// the HID modifier byte and a key's usage) by capturing a chord of at most
// three modifiers and one key from the real keyboard: a click on the chord
// field starts the capture, releasing every key ends it. OK writes the slot
// and ends with 1; Cancel and unplugging end with 0.
class DialogShortcutEditor : public ThemedDialog {
    // First, so that customKeyCodeList can name its list.
    KeyChordEditor editor_;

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

    // The slot's chord as the remap lists show it, "(L Ctrl + A)", or "" for
    // an empty slot.
    static std::string stringShortcutKey(const KeyboardEntryQ3& keyboard, int index);

    // Where the window's keys go while it captures.
    platform::KeyCaptureReceiver& keys() { return editor_.keys(); }
    bool isWindowClose() const { return editor_.chord().isClosed(); }
    const std::vector<std::int64_t>& pressKeyList() const { return editor_.chord().pressKeyList(); }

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
    void send_KeyboardParam();

    std::unique_ptr<DialogFrame> frame_;
};

}  // namespace kalvero
