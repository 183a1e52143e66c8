/*
 * Captures a key chord and stores it in one shortcut slot of the keyboard as a modifier byte and a
 * key usage. The chord lives in editor_, and customKeyCodeList is a reference to that same list:
 * presetFromKeyboard fills it, the capture edits it and send_KeyboardParam reads it. Tag selects
 * the slot for both reading and writing, so it must be set before presetFromKeyboard and stay
 * unchanged until OK. The editor is attached at the end of construction and detached when the
 * window closes.
 */
#include "q3app/Dialog/DialogShortcutEditor.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/CustomKeyTextField.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/KeyMap.h"
#include "CommonSource/Utility/Logger.h"
#include "platform/ui/QtChild.h"
#include "q3app/Dialog/DialogFrame.h"
#include "q3app/Dialog/DialogKeys.h"

namespace kalvero {
namespace {

constexpr int kShortcutWidth = 500;
constexpr int kShortcutHeight = 200;
constexpr int kShortcutFieldTop = 76;
constexpr int kShortcutFieldHeight = 34;
constexpr int kShortcutCaptionWidth = 130;
constexpr int kShortcutPage = 45;
// The PC application (menu) key: never part of a chord.
constexpr std::int64_t kVK_WinApp = 110;

// The key codes of a slot: its modifiers in display order, then its key.
std::vector<std::int64_t> slotKeyCodes(int modifiers, int usage) {
    // Zero means "none" in either field, so an empty slot gives an empty list. A usage without a
    // virtual key code is skipped, so the list can be shorter than the slot's content.
    std::vector<std::int64_t> codes;
    if (modifiers != 0) {
        for (const std::uint16_t modifier : KeyMap::modikey2usages(modifiers)) {
            if (const auto code = DialogKeys::keyCodeOfUsage(modifier)) {
                codes.push_back(*code);
            }
        }
    }
    if (usage != 0) {
        if (const auto code = DialogKeys::keyCodeOfUsage(static_cast<std::uint16_t>(usage))) {
            codes.push_back(*code);
        }
    }
    return codes;
}

}  // namespace

// editor_ is initialised before customKeyCodeList, which binds to its list. The frame needs
// window() from the base class and supplies the buttons and base view used in the body.
DialogShortcutEditor::DialogShortcutEditor()
    : ThemedDialog(QSize(kShortcutWidth, kShortcutHeight)),
      editor_({.jisKeyDisplay = &DialogKeys::jisKeyDisplay, .ignoredKeys = {kVK_WinApp}}),
      customKeyCodeList(editor_.customKeyCodeList()),
      frame_(std::make_unique<DialogFrame>(window(), QSize(kShortcutWidth, kShortcutHeight),
                                           Theme::localized("OK"), Theme::localized("Cancel"))) {
    baseView = frame_->baseView;
    closeButton = frame_->closeButton;
    okButton = frame_->okButton;
    cancelButton = frame_->cancelButton;
    titleLabel = frame_->titleLabel;
    titleLabel->setText(Theme::localized("CustomKeySetting"));
    textEditLabel = frame_->makeLabel(
        QRect(DialogFrame::kMargin, kShortcutFieldTop, kShortcutCaptionWidth, kShortcutFieldHeight),
        13);
    textEditLabel->setText(Theme::localized("CustomKeyCaption"));
    textCustomKey = platform::makeChild<CustomKeyTextField>(baseView);
    textCustomKey->setGeometry(DialogFrame::kMargin + kShortcutCaptionWidth, kShortcutFieldTop,
                               kShortcutWidth - 2 * DialogFrame::kMargin - kShortcutCaptionWidth,
                               kShortcutFieldHeight);
    textCustomKey->setText(Theme::localized("CustomKeyTextPlaceHolder"));
    textCustomKey->setFocus();
    textCustomKey->setCursorPosition(static_cast<int>(textCustomKey->text().size()));
    QObject::connect(okButton, &QAbstractButton::clicked, this, [this] { pushOK(); });
    QObject::connect(cancelButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    QObject::connect(closeButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    setKeyButtons(okButton, cancelButton);
    // Comes last because it is handed the text field and the OK button, which must exist by then.
    editor_.attach(*window(), *textCustomKey, *okButton);
}

DialogShortcutEditor::~DialogShortcutEditor() = default;

void DialogShortcutEditor::presetFromKeyboard(const KeyboardEntryQ3& keyboard) {
    Q3_ShortcutKeyParam param;
    keyboard.Q3_GetShortcutKeySettings(Tag, param);
    const std::vector<std::int64_t> codes = slotKeyCodes(param.keyModifier, param.keyCode);
    if (!codes.empty()) {
        // Assigning through the reference copies the codes into the editor's own list, so
        // showCustomText sees them. OK is enabled by hand because no capture has taken place.
        customKeyCodeList = codes;
        showCustomText();
        okButton->setEnabled(true);
    }
}

std::string DialogShortcutEditor::stringShortcutKey(const KeyboardEntryQ3& keyboard, int index) {
    Q3_ShortcutKeyParam param;
    keyboard.Q3_GetShortcutKeySettings(index, param);
    std::string text;
    // The separator is added only in front of a name that follows another, so a code without a
    // name leaves no stray " + ". If no code has a name, the result is "" without brackets.
    for (const std::int64_t code : slotKeyCodes(param.keyModifier, param.keyCode)) {
        if (const auto name = DialogKeys::keyName(code)) {
            text += (text.empty() ? "" : " + ") + *name;
        }
    }
    return text.empty() ? text : "(" + text + ")";
}

void DialogShortcutEditor::showCustomText() {
    editor_.showCustomText();
}

// Translates the chord back into the slot's two bytes, places them in the keyboard object's memory
// map and then writes the whole page once. Without a connected keyboard it does nothing.
void DialogShortcutEditor::send_KeyboardParam() {
    const auto keyboard = DialogKeys::keyboard();
    if (!keyboard) {
        return;
    }
    int modifiers = 0;
    int usage = 0;
    const auto& dictionary = AppParam::ModifierDict();
    for (const std::int64_t code : customKeyCodeList) {
        if (const auto found = dictionary.find(code); found != dictionary.end()) {
            // The flags are added, not OR-ed, so each may occur only once in the list: 1 + 2 gives
            // 3, but 1 twice would give 2, a different modifier.
            modifiers += static_cast<int>(rawValue(found->second));
        }
    }
    // Only the first key that isn't a modifier counts. With none, usage stays 0 and the slot holds
    // modifiers alone.
    const auto normal = std::find_if(
        customKeyCodeList.begin(), customKeyCodeList.end(),
        [](std::int64_t code) { return !platform::KeyChordCapture::isModifier(code); });
    if (normal != customKeyCodeList.end()) {
        usage = DialogKeys::usageOfKeyCode(*normal);
    }
    // Slot 3, for example, uses bytes 6 and 7.
    keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, kShortcutPage, 2 * Tag, modifiers);
    keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, kShortcutPage, 2 * Tag + 1, usage & 0xFF);
    // The settings are marked as changed only after the page was written without error.
    if (keyboard->_CMD_WriteWithUpdateROM(kShortcutPage) != AppError::NoError) {
        KALVERO_LOG_INFO("Error: send_KeyboardParam");
        return;
    }
    DialogKeys::markSettingsChanged();
}

// The slot is sent first, while the chord is still in the editor's list.
void DialogShortcutEditor::pushOK() {
    send_KeyboardParam();
    endModal(1);
    editor_.close();
}

void DialogShortcutEditor::pushCancel() {
    endModal(0);
    editor_.close();
}

// Undoes attach() while the window and its widgets still exist; the base class does its own
// closing work after that.
void DialogShortcutEditor::windowWillClose() {
    editor_.detach();
    ThemedDialog::windowWillClose();
}

}  // namespace kalvero
