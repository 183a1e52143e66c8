/*
 * Passes clicks on only after the base handler, so the delegate finds the cursor already moved.
 */
#include "q2app/Controls/ZTTextField.h"

#include "q2app/Controls/ZTTextFieldDelegate.h"

namespace kalvero::q2 {

void ZTTextField::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (delegate2 != nullptr) {
        delegate2->mouseDownTextField(*this);
    }
}

}  // namespace kalvero::q2
