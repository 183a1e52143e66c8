/*
 * Holds the instantiation that the header's extern template declaration refers to.
 */
#include "CommonSource/Controls/TabMenuSettingItemView.h"

#include "CommonSource/Controls/TabMenuView.h"

namespace kalvero {

template class BasicTabMenuSettingItemView<TabMenuWords>;

}  // namespace kalvero
