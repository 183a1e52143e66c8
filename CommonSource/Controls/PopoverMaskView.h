#pragma once

#include "CommonSource/Controls/ZTView.h"

namespace kalvero {

class PopoverMaskViewDelegate;

// The mask the main window lays over itself while a menu is open: a click on
// it goes to the delegate (which closes the menus) and no further. The mask is
// owned by the view it lies on; taking it off deletes it, so others hold it
// through QPointer.
class PopoverMaskView : public ZTView {
  public:
    using ZTView::ZTView;

    // Not owned: the main window.
    PopoverMaskViewDelegate* delegate = nullptr;

    // Takes the mask off the view it lies on.
    void removeFromSuperview();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace kalvero
