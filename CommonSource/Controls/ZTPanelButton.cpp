/*
 * Sets up a checkable button drawn by a ZTPanelButtonCell, so a click flips the state that the
 * cell colours.
 */
#include "CommonSource/Controls/ZTPanelButton.h"

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTPanelButtonCell.h"

namespace kalvero {

ZTPanelButton::ZTPanelButton(QWidget* parent)
    : ThemedButton(parent, std::make_unique<ZTPanelButtonCell>()), isDarkMode(Theme::isDark()) {
    setCheckable(true);
}

}  // namespace kalvero
