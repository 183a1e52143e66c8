#pragma once

#include "CommonSource/Controls/ZTSegmentedControl.h"
#include "q2app/Controls/ZTSegmentedCell.h"

namespace kalvero::q2 {

// The kit's rounded segmented strip with the older program's segment colours.
class ZTSegmentedControl : public kalvero::ZTSegmentedControl {
  public:
    using kalvero::ZTSegmentedControl::ZTSegmentedControl;

  protected:
    void drawSegment(QPainter& painter, int segment) override;

  private:
    ZTSegmentedCell cell_;
};

}  // namespace kalvero::q2
