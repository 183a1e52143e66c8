#pragma once

#include <QWidget>

namespace kalvero::q3 {

// The overlay that paints, key by key, what the shown function panel wants
// on the keyboard picture: labels of the keys' assignments, APC level
// colours, the heat map, the remap highlight. Presses pass through it.
class KeyboardIlluminationView : public QWidget {
  public:
    explicit KeyboardIlluminationView(QWidget* parent = nullptr);

    // On the preview's picture the preview's own choices decide what is drawn.
    bool previewModeDraw = false;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kalvero::q3
