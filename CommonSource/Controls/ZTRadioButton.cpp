/*
 * Makes the button checkable and exclusive among its siblings, and leaves all drawing to the cell;
 * the dark flag is read once, at construction.
 */
#include "CommonSource/Controls/ZTRadioButton.h"

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTRadioButtonCell.h"
#include "CommonSource/Utility/AppParam.h"

namespace kalvero {

ZTRadioButton::ZTRadioButton(QWidget* parent)
    : ThemedButton(parent, std::make_unique<ZTRadioButtonCell>()),
      backgroundColor(AppParam::BackgroundColor),
      isDarkMode(Theme::isDark()) {
    setCheckable(true);
    setAutoExclusive(true);
}

}  // namespace kalvero
