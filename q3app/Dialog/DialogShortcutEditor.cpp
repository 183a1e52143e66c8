#include "q3app/Dialog/DialogShortcutEditor.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/KeyMap.h"
#include "CommonSource/Utility/Logger.h"
#include "platform/ui/KeyCapture.h"
#include "platform/ui/QtChild.h"
#include "q3app/Dialog/CustomKeyTextField.h"
#include "q3app/Dialog/DialogFrame.h"
#include "q3app/Dialog/DialogKeys.h"

namespace kalvero {
namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 200;
constexpr int kFieldTop = 76;
constexpr int kFieldHeight = 34;
constexpr int kCaptionWidth = 130;
constexpr int kShortcutPage = 45;
constexpr int kMaxModifiers = 3;
constexpr std::int64_t kCapsLock = 57;
constexpr std::int64_t kFunction = 63;
// The PC application (menu) key: never part of a chord.
constexpr std::int64_t kVK_WinApp = 110;
// The order flagsChanged looks at the modifiers in.
constexpr std::int64_t kModifierOrder[] = {56, 60, 59, 62, 55, 54, 58, 61};

bool contains(const std::vector<std::int64_t>& list, std::int64_t code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

void removeFirst(std::vector<std::int64_t>& list, std::int64_t code) {
    const auto found = std::find(list.begin(), list.end(), code);
    if (found != list.end()) {
        list.erase(found);
    }
}

bool isModifier(std::int64_t code) {
    return platform::KeyCapture::isModifierKey(static_cast<int>(code));
}

// The key codes of a slot: its modifiers in display order, then its key.
std::vector<std::int64_t> slotKeyCodes(int modifiers, int usage) {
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

DialogShortcutEditor::DialogShortcutEditor()
    : ThemedDialog(QSize(kWidth, kHeight)),
      frame_(std::make_unique<DialogFrame>(window(), QSize(kWidth, kHeight), Theme::localized("OK"),
                                           Theme::localized("Cancel"))) {
    baseView = frame_->baseView;
    closeButton = frame_->closeButton;
    okButton = frame_->okButton;
    cancelButton = frame_->cancelButton;
    titleLabel = frame_->titleLabel;
    titleLabel->setText(Theme::localized("CustomKeySetting"));
    textEditLabel =
        frame_->makeLabel(QRect(DialogFrame::kMargin, kFieldTop, kCaptionWidth, kFieldHeight), 13);
    textEditLabel->setText(Theme::localized("CustomKeyCaption"));
    textCustomKey = platform::makeChild<CustomKeyTextField>(baseView);
    textCustomKey->setGeometry(DialogFrame::kMargin + kCaptionWidth, kFieldTop,
                               kWidth - 2 * DialogFrame::kMargin - kCaptionWidth, kFieldHeight);
    textCustomKey->setText(Theme::localized("CustomKeyTextPlaceHolder"));
    textCustomKey->delegate2 = this;
    textCustomKey->setFocus();
    textCustomKey->setCursorPosition(static_cast<int>(textCustomKey->text().size()));
    QObject::connect(okButton, &QAbstractButton::clicked, this, [this] { pushOK(); });
    QObject::connect(cancelButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    QObject::connect(closeButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    enableDisableOKButton();
    capture_ = std::make_unique<platform::KeyCapture>(*window(), *this);
}

DialogShortcutEditor::~DialogShortcutEditor() = default;

void DialogShortcutEditor::presetFromKeyboard(const KeyboardEntryQ3& keyboard) {
    Q3_ShortcutKeyParam param;
    keyboard.Q3_GetShortcutKeySettings(Tag, param);
    const std::vector<std::int64_t> codes = slotKeyCodes(param.keyModifier, param.keyCode);
    if (!codes.empty()) {
        customKeyCodeList = codes;
        showCustomText();
        okButton->setEnabled(true);
    }
}

std::string DialogShortcutEditor::stringShortcutKey(const KeyboardEntryQ3& keyboard, int index) {
    Q3_ShortcutKeyParam param;
    keyboard.Q3_GetShortcutKeySettings(index, param);
    std::string text;
    for (const std::int64_t code : slotKeyCodes(param.keyModifier, param.keyCode)) {
        if (const auto name = DialogKeys::keyName(code)) {
            text += (text.empty() ? "" : " + ") + *name;
        }
    }
    return text.empty() ? text : "(" + text + ")";
}

void DialogShortcutEditor::showCustomText() {
    textCustomKey->setText(QString::fromStdString(
        AppUtil::showCustomText(customKeyCodeList, DialogKeys::jisKeyDisplay())));
}

bool DialogShortcutEditor::capturing() const {
    return !isWindowClose_ && textCustomKey != nullptr && textCustomKey->isFocusTextbox;
}

void DialogShortcutEditor::clickTextField() {
    customKeyCodeList.clear();
    pressKeyList_.clear();
    enableDisableOKButton();
}

void DialogShortcutEditor::keyDown(int keyCode) {
    if (!capturing() || !DialogKeys::keyName(keyCode) || keyCode == kVK_WinApp) {
        return;
    }
    if (!contains(pressKeyList_, keyCode)) {
        pressKeyList_.push_back(keyCode);
    }
    if (!contains(customKeyCodeList, keyCode)) {
        makeCustomKeyList(keyCode);
    }
}

void DialogShortcutEditor::keyUp(int keyCode) {
    if (!capturing() || !DialogKeys::keyName(keyCode) || keyCode == kVK_WinApp) {
        return;
    }
    if (contains(pressKeyList_, keyCode)) {
        removeFirst(pressKeyList_, keyCode);
    } else if (!contains(customKeyCodeList, keyCode)) {
        // A release whose press came before the capture joins the chord.
        makeCustomKeyList(keyCode);
    }
    if (pressKeyList_.empty()) {
        endCapture();
    } else if (contains(pressKeyList_, kCapsLock)) {
        removeFirst(pressKeyList_, kCapsLock);
        if (pressKeyList_.empty()) {
            endCapture();
        }
    }
    enableDisableOKButton();
}

// The system's Caps Lock state is neither read nor changed here.
void DialogShortcutEditor::flagsChanged(int keyCode, std::uint32_t modifierFlags) {
    if (!capturing() || keyCode == kFunction || !DialogKeys::keyName(keyCode)) {
        return;
    }
    if (keyCode == kCapsLock) {
        okButton->setEnabled(true);
        textCustomKey->isFocusTextbox = false;
        addModifierKeyCode(kCapsLock);
    }
    for (const std::int64_t modifier : kModifierOrder) {
        if ((modifierFlags & platform::KeyCapture::modifierBit(static_cast<int>(modifier))) != 0) {
            addModifierKeyCode(modifier);
        } else {
            removeFirst(pressKeyList_, modifier);
        }
    }
    showCustomText();
    if (pressKeyList_.empty()) {
        endCapture();
        enableDisableOKButton();
    }
}

void DialogShortcutEditor::addModifierKeyCode(std::int64_t keyCode) {
    if (!contains(pressKeyList_, keyCode)) {
        pressKeyList_.push_back(keyCode);
    }
    if (!contains(customKeyCodeList, keyCode)) {
        makeCustomKeyList(keyCode);
    }
}

void DialogShortcutEditor::makeCustomKeyList(std::int64_t keyCode) {
    if (!DialogKeys::keyName(keyCode)) {
        return;
    }
    // Keys released earlier leave the chord when a new key joins it.
    std::erase_if(customKeyCodeList,
                  [this](std::int64_t code) { return !contains(pressKeyList_, code); });
    if (isModifier(keyCode)) {
        if (getModifireKeyCount() >= kMaxModifiers) {
            return;
        }
    } else if (getNormalKeyCount() > 0) {
        const auto normal = std::find_if(customKeyCodeList.begin(), customKeyCodeList.end(),
                                         [](std::int64_t code) { return !isModifier(code); });
        if (*normal == keyCode) {
            return;
        }
        customKeyCodeList.erase(normal);
    }
    customKeyCodeList.push_back(keyCode);
    showCustomText();
}

int DialogShortcutEditor::getModifireKeyCount() const {
    return static_cast<int>(std::count_if(customKeyCodeList.begin(), customKeyCodeList.end(),
                                          [](std::int64_t code) { return isModifier(code); }));
}

int DialogShortcutEditor::getNormalKeyCount() const {
    return static_cast<int>(customKeyCodeList.size()) - getModifireKeyCount();
}

void DialogShortcutEditor::endCapture() {
    textCustomKey->isFocusTextbox = false;
    textCustomKey->update();
    if (customKeyCodeList.empty()) {
        textCustomKey->setText(Theme::localized("CustomKeyTextPlaceHolder"));
    }
}

void DialogShortcutEditor::enableDisableOKButton() {
    okButton->setEnabled(!textCustomKey->isFocusTextbox && !customKeyCodeList.empty());
}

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
            modifiers += static_cast<int>(rawValue(found->second));
        }
    }
    const auto normal = std::find_if(customKeyCodeList.begin(), customKeyCodeList.end(),
                                     [](std::int64_t code) { return !isModifier(code); });
    if (normal != customKeyCodeList.end()) {
        usage = DialogKeys::usageOfKeyCode(*normal);
    }
    keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, kShortcutPage, 2 * Tag, modifiers);
    keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, kShortcutPage, 2 * Tag + 1, usage & 0xFF);
    if (keyboard->_CMD_WriteWithUpdateROM(kShortcutPage) != AppError::NoError) {
        KALVERO_LOG_INFO("Error: send_KeyboardParam");
        return;
    }
    DialogKeys::markSettingsChanged();
}

void DialogShortcutEditor::pushOK() {
    send_KeyboardParam();
    endModal(1);
    isWindowClose_ = true;
}

void DialogShortcutEditor::pushCancel() {
    endModal(0);
    isWindowClose_ = true;
}

void DialogShortcutEditor::windowWillClose() {
    if (capture_) {
        capture_.release()->deleteLater();
    }
    ThemedDialog::windowWillClose();
}

}  // namespace kalvero
