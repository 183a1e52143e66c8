#pragma once

#include "CommonSource/Controls/ZTBackgroundView.h"

namespace kalvero {

// The grey mask laid over a window while a dialog or menu is open. It swallows
// presses and keeps the height of its parent.
class MaskView : public ZTBackgroundView {
  public:
    // Built in code; `shadow` is ignored, a mask never has one. Grey 0.2 with
    // alpha 0.5 (Dark) or 0.2 (Light).
    MaskView(QWidget* parent, const QRect& frame, roundCorner corner, bool shadow);
    // Laid out by a window's builder: grey 0.2 with alpha 0.5 in both themes.
    explicit MaskView(QWidget* parent);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setMaskColour(double alpha);
    void blockEvents();
};

}  // namespace kalvero
