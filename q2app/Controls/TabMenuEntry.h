#pragma once

#include "CommonSource/Controls/BasicTabMenuEntry.h"
#include "q2app/Controls/TabMenuWords.h"

namespace kalvero::q2 {

using TabMenuEntry = BasicTabMenuEntry<TabMenuWords>;

}  // namespace kalvero::q2
