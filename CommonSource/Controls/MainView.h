#pragma once

#include "CommonSource/Controls/ZTBackgroundView.h"

namespace kalvero {

// The main window's body: tiles the user's background picture over the theme
// colour, reading the picture file at every redraw.
class MainView : public ZTBackgroundView {
  public:
    explicit MainView(QWidget* parent = nullptr);

    QRectF bodyRect;
    bool drawPicture = true;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kalvero
