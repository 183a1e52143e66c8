/*
 * Sets up a checkable button by adjusting the cell it hands to its base class; the colours are not
 * chosen here but when the cell draws.
 */
#include "CommonSource/Controls/ZTSettingButton.h"

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTSettingButtonCell.h"

namespace kalvero {

ZTSettingButton::ZTSettingButton(QWidget* parent)
    : ThemedButton(parent, std::make_unique<ZTSettingButtonCell>()), isDarkMode(Theme::isDark()) {
    setCheckable(true);
    cell().titleAlignment = Qt::AlignLeft;
    // The menu entry's icon leads its title.
    cell().imagePosition = ButtonCell::ImagePosition::leading;
}

}  // namespace kalvero
