#include "CommonSource/Controls/ZTTextField.h"

#include "CommonSource/Controls/ZTTextFieldDelegate.h"

namespace kalvero {

ZTTextField::ZTTextField(QWidget* parent) : ThemedLineEdit(parent) {
    applyThemeColours();
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& text) { acceptedText_ = text; });
    connect(this, &QLineEdit::textEdited, this, [this] { textEdited(); });
}

TextFieldFilter::Limits ZTTextField::limits() const {
    return TextFieldFilter::Limits{maxChar, checkVal,       minVal,
                                   maxVal,  checkMultibyte, enterImpossible};
}

QValidator::State ZTTextField::filterEdit(QString& input) {
    // The text the filter itself put in comes back once for checking.
    if (shownText_ && input == *shownText_) {
        shownText_.reset();
        return QValidator::Acceptable;
    }
    // The line edit checks its text again on Return and on leaving; that is
    // no edit, and the owner has already heard of it.
    if (input == acceptedText_) {
        return QValidator::Acceptable;
    }
    const auto decision =
        TextFieldFilter::decide(limits(), TextFieldFilter::editBetween(acceptedText_, input));
    if (decision.stepperValue && delegate2 != nullptr && stepper != nullptr) {
        stepper->setValue(*decision.stepperValue);
        delegate2->changeTextFieldValue();
    }
    if (decision.showText) {
        // A bound shown for an out-of-range number is the field's own text,
        // not an accepted edit: no action follows it.
        boundShown_ = !decision.accept;
        shownText_ = *decision.showText;
        input = *decision.showText;
        return QValidator::Acceptable;
    }
    return decision.accept ? QValidator::Acceptable : QValidator::Invalid;
}

void ZTTextField::textEdited() {
    if (boundShown_) {
        boundShown_ = false;
        return;
    }
    if (action) {
        action();
    }
    if (delegate2 != nullptr && stepper != nullptr) {
        delegate2->changeTextFieldValue();
    }
}

void ZTTextField::mousePressEvent(QMouseEvent* event) {
    ThemedLineEdit::mousePressEvent(event);
    if (delegate2 != nullptr) {
        delegate2->checkTextFieldValue();
    }
}

void ZTTextField::focusOutEvent(QFocusEvent* event) {
    if (delegate2 != nullptr) {
        delegate2->checkTextFieldValue();
    }
    ThemedLineEdit::focusOutEvent(event);
}

void ZTTextField::enterEvent(QEnterEvent* event) {
    ThemedLineEdit::enterEvent(event);
    if (supportMouseEntire && toolTipDisplay && !text().isEmpty()) {
        setToolTip(text());
    }
}

void ZTTextField::leaveEvent(QEvent* event) {
    ThemedLineEdit::leaveEvent(event);
    if (supportMouseEntire) {
        setToolTip(QString());
    }
}

}  // namespace kalvero
