#pragma once

#include <QPointer>

#include "CommonSource/Controls/ZTBackgroundView.h"

namespace kalvero {

class ZTIconButton;

// The main window's header: dragging it moves the window, a double click
// toggles full screen and updates the minimise and zoom buttons.
class ZTHeaderBarView : public ZTBackgroundView {
  public:
    using ZTBackgroundView::ZTBackgroundView;

    QPointer<QWidget> baseWindow;
    QPointer<ZTIconButton> minButton;
    QPointer<ZTIconButton> maxButton;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int clickCount_ = 0;
};

}  // namespace kalvero
