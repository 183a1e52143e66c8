/*
 * Wraps a KeyChordEditor in a modal dialog: the editor does the capturing, and the dialog supplies
 * the window, the text field and the OK button it works with. The constructor attaches the editor
 * last, once those widgets exist, and windowWillClose detaches it before the base class closes the
 * window. The current dialog is kept in one function-local shared pointer, which loadUI replaces
 * and sharedManager reads.
 */
#include "q2app/Dialog/DialogCustomKeySetting.h"

#include <QWidget>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/CustomKeyTextField.h"
#include "CommonSource/Controls/Theme.h"
#include "platform/ui/QtChild.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Device/AppUtil.h"
#include "q2app/Device/MouseEntry.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {
namespace {

constexpr int kCustomKeyWidth = 440;
constexpr int kCustomKeyHeight = 170;
constexpr int kCustomKeyFieldHeight = 32;

// The mouse's keyboard layout decides the labels; without a mouse, the
// language's layout.
bool jisKeyDisplay() {
    // The editor is given this function itself, not its result. A connected device that is not a
    // mouse fails the cast and is treated like no device.
    if (const auto mouse = std::dynamic_pointer_cast<MouseEntry>(AppParam::device())) {
        return AppUtil::isJisKeyboardLayout(mouse->productID(), mouse->vendorID());
    }
    return AppUtil::isJisKeyboardLayout(0, 0);
}

std::shared_ptr<DialogCustomKeySetting>& shared() {
    // Created empty on first use; sharedManager and loadUI fill it.
    static std::shared_ptr<DialogCustomKeySetting> dialog;
    return dialog;
}

}  // namespace

std::shared_ptr<DialogCustomKeySetting> DialogCustomKeySetting::sharedManager() {
    if (!shared()) {
        shared() = std::make_shared<DialogCustomKeySetting>();
    }
    return shared();
}

std::shared_ptr<DialogCustomKeySetting> DialogCustomKeySetting::loadUI() {
    // The previous dialog is released here and lives on only while someone else still holds a
    // pointer to it.
    shared() = std::make_shared<DialogCustomKeySetting>();
    return shared();
}

DialogCustomKeySetting::DialogCustomKeySetting()
    : Q2Dialog(QSize(kCustomKeyWidth, kCustomKeyHeight), "CustomKeySetting"),
      editor_({.jisKeyDisplay = jisKeyDisplay, .ignoredKeys = {}}),
      customKeyCodeList(editor_.customKeyCodeList()) {
    // Keys go to the field, never to the buttons.
    okButton->setFocusPolicy(Qt::NoFocus);
    // A focused button would take Space as a click, and that key could not become part of the
    // chord.
    cancelButton->setFocusPolicy(Qt::NoFocus);

    textCustomKey = platform::makeChild<CustomKeyTextField>(baseView);
    textCustomKey->setGeometry(kMargin, kMargin + kTitleHeight + 18, kCustomKeyWidth - 2 * kMargin,
                               kCustomKeyFieldHeight);
    textCustomKey->setColours(Qt::white, QColor(64, 64, 64));
    textCustomKey->setText(Theme::localized("CustomKeyTextPlaceHolder"));
    textCustomKey->setFocus();
    // Puts the cursor behind the placeholder text.
    textCustomKey->setCursorPosition(static_cast<int>(textCustomKey->text().size()));
    editor_.attach(*window(), *textCustomKey, *okButton);

    QObject::connect(okButton, &QAbstractButton::clicked, this, [this] { pushOK(); });
    QObject::connect(cancelButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
}

DialogCustomKeySetting::~DialogCustomKeySetting() = default;

void DialogCustomKeySetting::showCustomText() {
    editor_.showCustomText();
}

void DialogCustomKeySetting::pushOK() {
    // The result is set first, 1 for OK and 0 in pushCancel, and the editor is closed afterwards.
    endModal(1);
    editor_.close();
}

void DialogCustomKeySetting::pushCancel() {
    endModal(0);
    editor_.close();
}

void DialogCustomKeySetting::windowWillClose() {
    // The editor works on the window, field and button passed to attach, so it must let go of them
    // while they still exist.
    editor_.detach();
    Q2Dialog::windowWillClose();
}

}  // namespace kalvero::q2
