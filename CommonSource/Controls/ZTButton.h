#pragma once

#include "CommonSource/Controls/ThemedButton.h"
#include "platform/core/Color.h"

namespace kalvero {

// The ordinary push button of dialogs and panels: a rounded body in the
// theme's button colour, lighter under the pointer, darker while pressed.
class ZTButton : public ThemedButton {
  public:
    explicit ZTButton(QWidget* parent = nullptr);

    bool isDarkMode = false;
    // Colours owners may assign; the drawing does not use them.
    platform::Color backgroundColor;
    platform::Color highlightColor;

    bool isMouseInView() const { return mouseInView_; }
    bool isMouseDown() const { return mouseDown_; }
    // The fill the button paints now.
    QColor fillColor() const;

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintBody(QPainter& painter) override;

  private:
    bool mouseInView_ = false;
    bool mouseDown_ = false;
};

}  // namespace kalvero
