#pragma once

#include <cstdint>
#include <string>

#include "CommonSource/Controls/ZTBackgroundView.h"

namespace kalvero::hub {

// A card's background: the card colour of the theme, the hover colour while
// the pointer is over it; a press goes to the card (its delegate).
class DeviceInfoView : public ZTBackgroundView {
  public:
    explicit DeviceInfoView(QWidget* parent);

    std::string deviceName;
    std::string deviceType;
    std::int64_t deviceLocation = -1;
    bool isDarkMode = false;

    bool isHovered() const { return hovered_; }

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void setHovered(bool hovered);
    bool hovered_ = false;
};

}  // namespace kalvero::hub
