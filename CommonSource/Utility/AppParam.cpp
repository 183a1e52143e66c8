#include "CommonSource/Utility/AppParam.h"

namespace kalvero {

const std::map<std::int64_t, CustomKeyModifier>& AppParam::ModifierDict() {
    static const std::map<std::int64_t, CustomKeyModifier> table = {
        {59, CustomKeyModifier::LeftCtrl},  {62, CustomKeyModifier::RightCtrl},
        {56, CustomKeyModifier::LeftShift}, {60, CustomKeyModifier::RightShift},
        {58, CustomKeyModifier::LeftAlt},   {61, CustomKeyModifier::RightAlt},
        {55, CustomKeyModifier::LCommand},  {54, CustomKeyModifier::RCommand}};
    return table;
}

#define KALVERO_APP_PARAM_RESET(type, name, initial) name = initial;

void AppParam::resetForTesting() { KALVERO_APP_PARAM_MEMBERS(KALVERO_APP_PARAM_RESET) }

}  // namespace kalvero
