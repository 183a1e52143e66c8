/*
 * Compiles the menu template for TabMenuWords once, for its users.
 */
#include "CommonSource/Controls/TabMenuView.h"

namespace kalvero {

template class BasicTabMenuView<TabMenuWords>;

}  // namespace kalvero
