#pragma once

#include <QDoubleSpinBox>
#include <functional>

namespace kalvero::platform {

// A stepper: only the up and down arrows of a spin box, beside the text field
// that shows its value. `action` runs when the user steps it, never when the
// program (or the field it is coupled to) sets the value.
class Stepper : public QDoubleSpinBox {
  public:
    explicit Stepper(QWidget* parent = nullptr);

    std::function<void()> action;

    void stepBy(int steps) override;
};

}  // namespace kalvero::platform
