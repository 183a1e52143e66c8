/*
 * Judges each edit by the editMode and maxChar set at that moment, and runs action after edits by
 * the user; QLineEdit does not emit textEdited for setText(), so text set by the program does not
 * run it.
 */
#include "CommonSource/Controls/ZTEditMode.h"

#include "CommonSource/Controls/EditModeFilter.h"
#include "CommonSource/Controls/ZTEditModeDelegate.h"

namespace kalvero {

ZTEditMode::ZTEditMode(QWidget* parent) : ThemedLineEdit(parent) {
    setEditable(true);
    setSelectable(true);
    applyThemeColours();
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (action) {
            action();
        }
    });
}

QValidator::State ZTEditMode::filterEdit(QString& input) {
    return EditModeFilter::accepts(editMode, maxChar, input) ? QValidator::Acceptable
                                                             : QValidator::Invalid;
}

void ZTEditMode::mousePressEvent(QMouseEvent* event) {
    ThemedLineEdit::mousePressEvent(event);
    // The base has already handled the press when the delegate hears of it.
    if (delegate2 != nullptr) {
        delegate2->mouseDownEditMode(this);
    }
}

}  // namespace kalvero
