#include "q2app/Dialog/DialogCustomKeySetting.h"

#include <QWidget>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/CustomKeyTextField.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppUtil.h"
#include "platform/ui/KeyCapture.h"
#include "platform/ui/QtChild.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Device/AppUtil.h"
#include "q2app/Device/MouseEntry.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {
namespace {

constexpr int kWidth = 440;
constexpr int kHeight = 170;
constexpr int kFieldHeight = 32;

// The mouse's keyboard layout decides the labels; without a mouse, the
// language's layout.
bool jisKeyDisplay() {
    if (const auto mouse = std::dynamic_pointer_cast<MouseEntry>(AppParam::device())) {
        return AppUtil::isJisKeyboardLayout(mouse->productID(), mouse->vendorID());
    }
    return AppUtil::isJisKeyboardLayout(0, 0);
}

bool hasLabel(std::int64_t keyCode) {
    return kalvero::AppUtil::getKeyName(keyCode, jisKeyDisplay()).has_value();
}

std::shared_ptr<DialogCustomKeySetting>& shared() {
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
    shared() = std::make_shared<DialogCustomKeySetting>();
    return shared();
}

DialogCustomKeySetting::DialogCustomKeySetting()
    : Q2Dialog(QSize(kWidth, kHeight), "CustomKeySetting"),
      chord_({.hasLabel = hasLabel, .ignoredKeys = {}},
             [this](bool captureEnded) { chordChanged(captureEnded); }),
      customKeyCodeList(chord_.customKeyCodeList) {
    // Keys go to the field, never to the buttons.
    okButton->setFocusPolicy(Qt::NoFocus);
    cancelButton->setFocusPolicy(Qt::NoFocus);

    textCustomKey = platform::makeChild<CustomKeyTextField>(baseView);
    textCustomKey->setGeometry(kMargin, kMargin + kTitleHeight + 18, kWidth - 2 * kMargin,
                               kFieldHeight);
    textCustomKey->setColours(Qt::white, QColor(64, 64, 64));
    textCustomKey->setText(Theme::localized("CustomKeyTextPlaceHolder"));
    textCustomKey->delegate2 = this;
    textCustomKey->setFocus();
    textCustomKey->setCursorPosition(static_cast<int>(textCustomKey->text().size()));
    enableDisableOKButton();

    QObject::connect(okButton, &QAbstractButton::clicked, this, [this] { pushOK(); });
    QObject::connect(cancelButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    capture_ = std::make_unique<platform::KeyCapture>(*window(), chord_);
}

DialogCustomKeySetting::~DialogCustomKeySetting() = default;

void DialogCustomKeySetting::showCustomText() {
    if (textCustomKey != nullptr && window() != nullptr) {
        textCustomKey->setText(QString::fromStdString(
            kalvero::AppUtil::showCustomText(customKeyCodeList, jisKeyDisplay())));
    }
}

void DialogCustomKeySetting::clickTextField() {
    chord_.start();
    enableDisableOKButton();
}

void DialogCustomKeySetting::chordChanged(bool captureEnded) {
    showCustomText();
    if (captureEnded) {
        textCustomKey->isFocusTextbox = false;
        textCustomKey->update();
        if (customKeyCodeList.empty()) {
            textCustomKey->setText(Theme::localized("CustomKeyTextPlaceHolder"));
        }
    }
    enableDisableOKButton();
}

void DialogCustomKeySetting::enableDisableOKButton() {
    okButton->setEnabled(!textCustomKey->isFocusTextbox && !customKeyCodeList.empty());
}

void DialogCustomKeySetting::pushOK() {
    endModal(1);
    chord_.close();
}

void DialogCustomKeySetting::pushCancel() {
    endModal(0);
    chord_.close();
}

void DialogCustomKeySetting::windowWillClose() {
    // The capture leaves the application's event filters with the window.
    if (capture_) {
        capture_.release()->deleteLater();
    }
    Q2Dialog::windowWillClose();
}

}  // namespace kalvero::q2
