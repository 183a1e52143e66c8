#pragma once

#include <QColor>
#include <QComboBox>

#include "CommonSource/Controls/ZTPopupButtonCell.h"

namespace kalvero {

// The themed pop-up menu button, drawn by its ZTPopupButtonCell.
class ZTPopupButton : public QComboBox {
  public:
    explicit ZTPopupButton(QWidget* parent = nullptr);

    ZTPopupButtonCell& cell() { return cell_; }
    // Tint of template images, fixed when the button is built.
    QColor contentTintColor;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ZTPopupButtonCell cell_;
};

}  // namespace kalvero
