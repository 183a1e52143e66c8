#pragma once

namespace kalvero {

// One user-defined APC level, in the keyboard's own units.
class Q3_ApcUserCustomParam {
  public:
    int actuationPoint = 0;
    int dynamicModeOffDistance = 0;
    int dynamicModeOnDistance = 0;
    bool dynamicModeContinuousSwitch = false;
};

}  // namespace kalvero
