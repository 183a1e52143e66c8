#pragma once

#include <QPainter>
#include <memory>

namespace kalvero::q2 {

class KeyboardEntry;

// The connected device as a keyboard; none while it is the mouse.
std::shared_ptr<KeyboardEntry> connectedKeyboard();
// Clears every key's `select` flag of the connected keyboard.
void clearKeySelect();
// Sets the painter to paint y-up geometry in a view `height` points high.
void paintUpwards(QPainter& painter, double height);

}  // namespace kalvero::q2
