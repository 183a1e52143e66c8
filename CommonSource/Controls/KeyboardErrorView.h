#pragma once

#include <QLabel>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/ZTLinkViewDelegate.h"

namespace kalvero {

class ZTLinkView;

// Shown in the keyboard area while no keyboard is connected: a shadowed notice
// and a link to the FAQ page.
class KeyboardErrorView : public BackgroundView, public ZTLinkViewDelegate {
  public:
    explicit KeyboardErrorView(QWidget* parent = nullptr, const QRect& frame = QRect());

    QLabel* deviceNotFountLabel = nullptr;
    ZTLinkView* DeviceListFAQ = nullptr;

    // Opens the FAQ page (the localised "DeviceListFAQUrl") in the user's browser.
    void mouseUpLinkView(QWidget* id) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace kalvero
