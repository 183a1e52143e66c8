#include "q2app/Dialog/DialogCustomKeySetting.h"

#include <QLabel>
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
#include "q2app/Dialog/Q2Dialog.h"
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

}  // namespace

DialogCustomKeySetting& DialogCustomKeySetting::sharedManager() {
    static DialogCustomKeySetting shared;
    return shared;
}

DialogCustomKeySetting::DialogCustomKeySetting()
    : chord_({.hasLabel = hasLabel, .ignoredKeys = {}},
             [this](bool captureEnded) { chordChanged(captureEnded); }),
      customKeyCodeList(chord_.customKeyCodeList) {}

DialogCustomKeySetting::~DialogCustomKeySetting() = default;

QWidget* DialogCustomKeySetting::window() const {
    return dialog_ ? dialog_->window() : nullptr;
}

std::optional<QPointF>& DialogCustomKeySetting::initPosition() {
    if (!dialog_) {
        loadUI();
    }
    return dialog_->initPosition;
}

void DialogCustomKeySetting::loadUI() {
    capture_.reset();
    dialog_ = std::make_unique<Q2Dialog>(QSize(kWidth, kHeight), "CustomKeySetting");
    titleLabel = dialog_->titleLabel;
    okButton = dialog_->okButton;
    cancelButton = dialog_->cancelButton;
    // Keys go to the field, never to the buttons.
    okButton->setFocusPolicy(Qt::NoFocus);
    cancelButton->setFocusPolicy(Qt::NoFocus);

    textCustomKey = platform::makeChild<CustomKeyTextField>(dialog_->baseView);
    textCustomKey->setGeometry(Q2Dialog::kMargin, Q2Dialog::kMargin + Q2Dialog::kTitleHeight + 18,
                               kWidth - 2 * Q2Dialog::kMargin, kFieldHeight);
    textCustomKey->setColours(Qt::white, QColor(64, 64, 64));
    textCustomKey->setText(Theme::localized("CustomKeyTextPlaceHolder"));
    textCustomKey->delegate2 = this;
    textCustomKey->setFocus();
    textCustomKey->setCursorPosition(static_cast<int>(textCustomKey->text().size()));

    chord_ = platform::KeyChordCapture({.hasLabel = hasLabel, .ignoredKeys = {}},
                                       [this](bool captureEnded) { chordChanged(captureEnded); });
    enableDisableOKButton();
    QObject::connect(okButton, &QAbstractButton::clicked, [this] { pushOK(); });
    QObject::connect(cancelButton, &QAbstractButton::clicked, [this] { pushCancel(); });
    capture_ = std::make_unique<platform::KeyCapture>(*dialog_->window(), chord_);
}

int DialogCustomKeySetting::runFromMainWindow() {
    if (!dialog_) {
        return 0;
    }
    const int code = dialog_->runFromMainWindow();
    capture_.reset();
    dialog_.reset();
    titleLabel = nullptr;
    textCustomKey = nullptr;
    okButton = nullptr;
    cancelButton = nullptr;
    return code;
}

void DialogCustomKeySetting::closeAllWindow() {
    if (dialog_) {
        dialog_->closeAllWindow();
    }
}

void DialogCustomKeySetting::showCustomText() {
    if (textCustomKey != nullptr) {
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
    if (okButton != nullptr && textCustomKey != nullptr) {
        okButton->setEnabled(!textCustomKey->isFocusTextbox && !customKeyCodeList.empty());
    }
}

void DialogCustomKeySetting::pushOK() {
    dialog_->endModal(1);
    chord_.close();
}

void DialogCustomKeySetting::pushCancel() {
    dialog_->endModal(0);
    chord_.close();
}

}  // namespace kalvero::q2
