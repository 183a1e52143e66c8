#pragma once

#include <optional>
#include <utility>

#include "CommonSource/Utility/DrawPanelArea.h"
#include "CommonSource/Utility/KeyboardImages.h"

// The keyboard picture lookup reads the connected keyboard, so it lives with
// the device model.
namespace kalvero::AppUtil {

// The pictures of the connected newer keyboard: body, panel and keytops
// (without legends when `mapping`, since the key assignments are drawn over
// them), and the panel area a user picture fills, if the keyboard has one.
// Falls back to black where a colour has no picture and records that colour
// on the keyboard.
std::pair<KeyboardImages, std::optional<DrawPanelArea>> getKeyboardImagePath(bool mapping);

}  // namespace kalvero::AppUtil
