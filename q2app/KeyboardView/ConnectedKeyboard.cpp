/*
 * Finds the connected keyboard by a checked cast, resets its pick flags and flips painters to
 * y-up.
 */
#include "q2app/KeyboardView/ConnectedKeyboard.h"

#include "q2app/Device/KeyboardEntry.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

std::shared_ptr<KeyboardEntry> connectedKeyboard() {
    return std::dynamic_pointer_cast<KeyboardEntry>(AppParam::device());
}

void clearKeySelect() {
    if (const auto keyboard = connectedKeyboard()) {
        for (auto& key : keyboard->keytopList) {
            key.select = false;
        }
    }
}

// At height 100, y = 30 lands 70 from the top; scaling first would put it outside the view.
void paintUpwards(QPainter& painter, double height) {
    painter.translate(0, height);
    painter.scale(1, -1);
}

}  // namespace kalvero::q2
