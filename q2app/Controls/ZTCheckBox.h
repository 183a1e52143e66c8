#pragma once

#include "CommonSource/Controls/ThemedButton.h"
#include "platform/core/Color.h"

namespace kalvero::q2 {

// The older program's check box: the kit's box and title on a ground of
// backgroundColor.
class ZTCheckBox : public ThemedButton {
  public:
    explicit ZTCheckBox(QWidget* parent = nullptr);

    platform::Color backgroundColor;

  protected:
    void paintBody(QPainter& painter) override;
};

}  // namespace kalvero::q2
