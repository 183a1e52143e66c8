/*
 * Sets up a checkable ThemedButton drawn by a ZTCheckBoxCell; being checkable, it toggles
 * isChecked() on a click, and the cell reads that when drawing.
 */
#include "CommonSource/Controls/ZTCheckBox.h"

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTCheckBoxCell.h"
#include "CommonSource/Utility/AppParam.h"

namespace kalvero {

ZTCheckBox::ZTCheckBox(QWidget* parent)
    : ThemedButton(parent, std::make_unique<ZTCheckBoxCell>()),
      backgroundColor(AppParam::BackgroundColor),
      isDarkMode(Theme::isDark()) {
    setCheckable(true);
}

ZTCheckBoxCell* ZTCheckBox::checkBoxCell() {
    return cellAs<ZTCheckBoxCell>();
}

}  // namespace kalvero
