#pragma once

#include "CommonSource/Controls/BasicTabMenuEntry.h"
#include "CommonSource/Controls/TabMenuWords.h"

namespace kalvero {

using TabMenuEntry = BasicTabMenuEntry<TabMenuWords>;

}  // namespace kalvero
