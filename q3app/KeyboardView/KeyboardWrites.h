#pragma once

#include <functional>

// What every main-thread write to the connected keyboard shares.
namespace kalvero::q3::keyboardWrites {

// Runs a sequence of device writes with the main window's polling stopped,
// so no poll transaction runs beside them.
void withPollingStopped(const std::function<void()>& writes);
// Marks unsent changes and lights the main window's send and undo buttons.
void markSettingsChanged();

}  // namespace kalvero::q3::keyboardWrites
