#pragma once

class QWidget;

namespace kalvero {

// Receives a click on a link view.
class ZTLinkViewDelegate {
  public:
    virtual ~ZTLinkViewDelegate() = default;
    virtual void mouseUpLinkView(QWidget* id) = 0;
};

}  // namespace kalvero
