#pragma once

#include "CommonSource/Utility/MouseEnums.h"

namespace kalvero::q2 {

// What the mouse tabs ask of the main window beyond IMainController: it owns
// the mouse's pictures and puts the one for a state into the tab's picture
// view. The main window controller implements it; the tabs hold it as a
// non-owning pointer (the window outlives its tabs). Main thread only.
class IMouseTabHost {
  public:
    virtual ~IMouseTabHost() = default;

    // The sensor tab's body for the lift-off distance.
    virtual void setMSensorTabBodyImage(LoD inLoD) = 0;
    // The LED tab's body for the LED state, composed when the mouse's
    // definition has the body with transparent LED windows.
    virtual void metMLedTabBodyImage(LedColor inColor, Indicator inIndicator, Logo inLogo) = 0;
};

}  // namespace kalvero::q2
