/*
 * Runs `action` after the base class has stepped, so the callback reads the new value.
 */
#include "platform/ui/Stepper.h"

namespace kalvero::platform {

Stepper::Stepper(QWidget* parent) : QDoubleSpinBox(parent) {
    setDecimals(1);
    setSingleStep(0.1);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setFocusPolicy(Qt::NoFocus);
}

void Stepper::stepBy(int steps) {
    QDoubleSpinBox::stepBy(steps);
    // An unset `action` would throw when called.
    if (action) {
        action();
    }
}

}  // namespace kalvero::platform
