#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

#include "CommonSource/Controls/ZTLinkViewDelegate.h"
#include "hub/HubDeviceList.h"

class QScrollArea;
class QWidget;

namespace kalvero {
class ZTLabel;
class ZTLinkView;
class ZTView;
}  // namespace kalvero

namespace kalvero::hub {

class DeviceInfoController;
class DeviceInfoControllerDelegate;

// The main window's list of device cards, 15 points apart, top down, in a
// scroll view; without devices a message and a link to the FAQ.
class DeviceInfoListViewController : public QObject, public ZTLinkViewDelegate {
  public:
    static constexpr int kSpacing = 15;

    // The list's views are made as children of `parent` (the device area).
    explicit DeviceInfoListViewController(QWidget* parent);

    ZTView* baseView = nullptr;
    ZTLabel* DeviceListTitle = nullptr;
    ZTLabel* DeviceListNon = nullptr;
    ZTLinkView* DeviceListFAQ = nullptr;
    QScrollArea* customerScrollView = nullptr;
    // The scroll view's content (top-left origin, as the cards are placed).
    QWidget* documentView = nullptr;
    DeviceInfoControllerDelegate* delegate = nullptr;

    // The cards shown, in list order; each lives as long as the document view
    // holds it.
    const std::vector<QPointer<DeviceInfoController>>& deviceInfos() const { return _deviceInfos; }

    void updateDeviceList(const HubDeviceList::InfoList& searchList);
    void emptyMessage();
    void moveCenterNonMessages();
    void autoStart(const DeviceEnumerator::EntryList& searchList);
    void mouseUpLinkView(QWidget* id) override;
    // Sizes the list to the device area.
    void setFrame(const QRect& frame);

  private:
    void buildLayout();
    void dropCards();

    std::vector<QPointer<DeviceInfoController>> _deviceInfos;
};

}  // namespace kalvero::hub
