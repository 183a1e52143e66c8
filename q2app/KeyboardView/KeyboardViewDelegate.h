#pragma once

namespace kalvero::q2 {

class KeyboardView;

// The tab that applies its current choice to the keys the user picked on the
// picture. Called when a pick ends, while the picked keys still carry
// `select`; the view clears the pick afterwards.
class KeyboardViewDelegate {
  public:
    virtual ~KeyboardViewDelegate() = default;
    virtual void applyKeySelect(KeyboardView* id) = 0;
};

}  // namespace kalvero::q2
