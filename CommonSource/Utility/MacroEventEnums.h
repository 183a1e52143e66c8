#pragma once

#include <cstdint>

#include "CommonSource/Utility/EnumTable.h"

namespace kalvero {

// The kind of one macro event word, by the position of the case.
#define KALVERO_MACRO_EVENT_TYPE(X, E) \
    X(E, down) X(E, up) X(E, delay) X(E, mediadown) X(E, mediaup) X(E, none)
KALVERO_ENUM(MacroEventType, KALVERO_MACRO_EVENT_TYPE)

// The unit a delay is entered in.
#define KALVERO_MACRO_EVENT_DELAY_UNIT(X, E) X(E, sec) X(E, ms)
KALVERO_ENUM(MacroEventDelayUnit, KALVERO_MACRO_EVENT_DELAY_UNIT)

// How a recording treats the pauses between its keys: as measured, each run
// as 15 ms, or left out.
#define KALVERO_MACRO_EVENT_DELAY_TYPE(X, E) X(E, asrecorded) X(E, fixed) X(E, nodelay)
KALVERO_ENUM(MacroEventDelayType, KALVERO_MACRO_EVENT_DELAY_TYPE)

}  // namespace kalvero
