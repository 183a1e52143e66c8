#pragma once

#include <QAbstractButton>

#include "platform/core/Color.h"

namespace kalvero::q3 {

// The colour swatch of the settings dialog: filled with its colour and framed
// in the theme's text colour; while the pointer is over a highlightable
// swatch it shows a translucent blue with an opaque blue frame instead.
class ColorButton : public QAbstractButton {
  public:
    explicit ColorButton(QWidget* parent = nullptr);

    platform::Color buttonColor{1.0, 0.0, 0.0, 1.0};
    bool mouseOverHilight = true;
    bool mouseInView = false;

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kalvero::q3
