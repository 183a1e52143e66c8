#pragma once

#include <cstddef>

namespace kalvero::q2 {

// What the device picker needs of the main window: how many devices it lists
// and the connection of the one at a list index.
class KeyboardListViewDelegate {
  public:
    virtual ~KeyboardListViewDelegate() = default;
    virtual std::size_t deviceListCount() const = 0;
    virtual void rerirezDevice(int index) = 0;
};

}  // namespace kalvero::q2
