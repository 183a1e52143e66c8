/*
 * Binds the shared setting item view to TabMenuWords; the instantiation is declared extern, so
 * including files link to the one in the .cpp.
 */
#pragma once

#include "CommonSource/Controls/BasicTabMenuSettingItemView.h"
#include "q2app/Controls/TabMenuWords.h"

namespace kalvero::q2 {

using TabMenuSettingItemView = BasicTabMenuSettingItemView<TabMenuWords>;

}  // namespace kalvero::q2

namespace kalvero {
extern template class BasicTabMenuSettingItemView<q2::TabMenuWords>;
}  // namespace kalvero
