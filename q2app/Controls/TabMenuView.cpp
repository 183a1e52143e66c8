/*
 * Compiles the shared tab menu view once, for this program's TabMenuWords.
 */
#include "q2app/Controls/TabMenuView.h"

namespace kalvero {

template class BasicTabMenuView<q2::TabMenuWords>;

}  // namespace kalvero
