#include "CommonSource/Controls/ZTApcUserButton.h"

#include <QMouseEvent>

#include "CommonSource/Controls/ApcUserdelegate.h"
#include "CommonSource/Controls/ZTButtonCell.h"

namespace kalvero {

ZTApcUserButton::ZTApcUserButton(QWidget* parent)
    : ThemedButton(parent, std::make_unique<ZTButtonCell>()) {}

void ZTApcUserButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second click of a double click sends no action.
    event->accept();
    if (delegate != nullptr) {
        delegate->mouseDoubleClickApcUserButton(this);
    }
}

}  // namespace kalvero
