/*
 * Compiles the shared setting item view once, for this program's TabMenuWords.
 */
#include "q2app/Controls/TabMenuSettingItemView.h"

#include "q2app/Controls/TabMenuView.h"

namespace kalvero {

template class BasicTabMenuSettingItemView<q2::TabMenuWords>;

}  // namespace kalvero
