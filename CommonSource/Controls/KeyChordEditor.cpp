/*
 * Ties a chord capture to a text field and an OK button. After attach(), the window's keys go to
 * chord_, a click in the field starts a capture, and chord_ reports back through chordChanged,
 * which refreshes first the text and then the button. The field and button are held weakly, so a
 * report that comes after their destruction skips them.
 */
#include "CommonSource/Controls/KeyChordEditor.h"

#include <QAbstractButton>
#include <QWidget>
#include <utility>

#include "CommonSource/Controls/CustomKeyTextField.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppUtil.h"
#include "platform/ui/KeyCapture.h"

namespace kalvero {

// chord_ takes its ignored keys from parameters_, since the argument has been moved from by then;
// parameters_ must stay declared before chord_.
KeyChordEditor::KeyChordEditor(Parameters parameters)
    : parameters_(std::move(parameters)),
      chord_({.hasLabel = [this](std::int64_t code) { return hasLabel(code); },
              .ignoredKeys = parameters_.ignoredKeys},
             [this](bool captureEnded) { chordChanged(captureEnded); }) {}

KeyChordEditor::~KeyChordEditor() = default;

void KeyChordEditor::attach(QWidget& window, CustomKeyTextField& field, QAbstractButton& okButton) {
    field_ = &field;
    okButton_ = &okButton;
    field.delegate2 = this;
    capture_ = std::make_unique<platform::KeyCapture>(window, chord_);
    enableDisableOKButton();
}

void KeyChordEditor::detach() {
    // A key event may be on its way through the capture: let it go later.
    if (capture_) {
        // release() empties the pointer, so a second detach() does nothing.
        capture_.release()->deleteLater();
    }
}

bool KeyChordEditor::hasLabel(std::int64_t keyCode) const {
    return AppUtil::getKeyName(keyCode, parameters_.jisKeyDisplay()).has_value();
}

void KeyChordEditor::showCustomText() {
    if (field_ != nullptr) {
        field_->setText(QString::fromStdString(
            AppUtil::showCustomText(chord_.customKeyCodeList, parameters_.jisKeyDisplay())));
    }
}

void KeyChordEditor::clickTextField() {
    chord_.start();
    enableDisableOKButton();
}

void KeyChordEditor::chordChanged(bool captureEnded) {
    showCustomText();
    if (captureEnded && field_ != nullptr) {
        // Cleared before the button is updated below, because enableDisableOKButton keeps OK
        // disabled while this flag is set.
        field_->isFocusTextbox = false;
        field_->update();
        if (chord_.customKeyCodeList.empty()) {
            field_->setText(Theme::localized("CustomKeyTextPlaceHolder"));
        }
    }
    enableDisableOKButton();
}

void KeyChordEditor::enableDisableOKButton() {
    if (okButton_ != nullptr && field_ != nullptr) {
        okButton_->setEnabled(!field_->isFocusTextbox && !chord_.customKeyCodeList.empty());
    }
}

}  // namespace kalvero
