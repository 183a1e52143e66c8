#pragma once

#include "CommonSource/Controls/ThemedButton.h"
#include "platform/core/Color.h"

namespace kalvero {

// A picture button (the main window's scroll buttons); hovering only changes
// the colour of its layer's shadow.
class ZTImageButton : public ThemedButton {
  public:
    explicit ZTImageButton(QWidget* parent = nullptr);

    bool isDarkMode = false;
    platform::Color backgroundColor;
    platform::Color highlightColor;
    bool isRerirez = false;

    bool isMouseInView() const { return mouseInView_; }

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void setShadowColor(const QColor& color);

    bool mouseInView_ = false;
};

}  // namespace kalvero
