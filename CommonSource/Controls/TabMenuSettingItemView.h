/*
 * Binds the item view template to TabMenuWords and leaves its explicit instantiation to one source
 * file.
 */
#pragma once

#include "CommonSource/Controls/BasicTabMenuSettingItemView.h"
#include "CommonSource/Controls/TabMenuWords.h"

namespace kalvero {

using TabMenuSettingItemView = BasicTabMenuSettingItemView<TabMenuWords>;
extern template class BasicTabMenuSettingItemView<TabMenuWords>;

}  // namespace kalvero
