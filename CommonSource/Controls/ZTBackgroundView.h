#pragma once

#include "CommonSource/Controls/WindowDragger.h"
#include "CommonSource/Controls/ZTView.h"

namespace kalvero {

// A themed view that moves its window when the user drags it, so windows
// without a title bar can still be moved.
class ZTBackgroundView : public ZTView, public WindowDragger {
  public:
    using ZTView::ZTView;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace kalvero
