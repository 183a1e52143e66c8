#pragma once

#include <QSlider>
#include <optional>

#include "CommonSource/Controls/ZTSliderCell.h"

namespace kalvero {

// A horizontal slider drawn by its ZTSliderCell. A press on the drawn knob
// drags it from where it was taken; a press elsewhere on the track puts the
// knob's centre at the point and drags from there. With the keyboard focus
// the arrow keys step by the single step.
class ZTSlider : public QSlider {
  public:
    explicit ZTSlider(QWidget* parent = nullptr);

    ZTSliderCell& cell() { return cell_; }

    // The drawn knob's rectangle, and the value whose knob is centred on x.
    QRectF knobRect() const;
    int valueAt(double x) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    ZTSliderCell cell_;
    // While dragging: how far right of the knob's left edge it was taken.
    std::optional<double> grip_;
};

}  // namespace kalvero
