#pragma once

#include "CommonSource/Controls/ThemedButton.h"
#include "platform/core/Color.h"

namespace kalvero::q2 {

// The older program's push button: a square body in backgroundColor, in
// highlightColor while the pointer is over the enabled button.
class ZTButton : public ThemedButton {
  public:
    explicit ZTButton(QWidget* parent = nullptr);

    platform::Color backgroundColor;
    platform::Color highlightColor;

    bool isMouseInView() const { return mouseInView_; }

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintBody(QPainter& painter) override;

  private:
    bool mouseInView_ = false;
};

}  // namespace kalvero::q2
