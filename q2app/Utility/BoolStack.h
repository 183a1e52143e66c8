#pragma once

#include <optional>
#include <vector>

namespace kalvero::q2 {

// A last-in-first-out stack of truth values.
class BoolStack {
  public:
    void push(bool value) { items_.push_back(value); }
    // The last value pushed, or none when the stack is empty.
    std::optional<bool> pop() {
        if (items_.empty()) {
            return std::nullopt;
        }
        const bool value = items_.back();
        items_.pop_back();
        return value;
    }
    bool isEmpty() const { return items_.empty(); }
    std::size_t count() const { return items_.size(); }

  private:
    std::vector<bool> items_;
};

}  // namespace kalvero::q2
