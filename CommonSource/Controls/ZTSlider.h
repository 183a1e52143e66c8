#pragma once

#include <QSlider>

#include "CommonSource/Controls/ZTSliderCell.h"

namespace kalvero {

// A horizontal slider drawn by its ZTSliderCell.
class ZTSlider : public QSlider {
  public:
    explicit ZTSlider(QWidget* parent = nullptr);

    ZTSliderCell& cell() { return cell_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ZTSliderCell cell_;
};

}  // namespace kalvero
