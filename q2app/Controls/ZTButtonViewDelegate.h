#pragma once

namespace kalvero::q2 {

class ZTButtonView;

// Told of every press on a lamp button; it decides which lamp shows as chosen.
class ZTButtonViewDelegate {
  public:
    virtual ~ZTButtonViewDelegate() = default;
    virtual void mouseDownButtonView(ZTButtonView& view) = 0;
};

}  // namespace kalvero::q2
