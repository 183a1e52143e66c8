#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "q3app/FunctionPanel/IPanelDeviceController.h"

namespace kalvero {
class KeyboardEntryQ3;
class ZTButton;
class ZTTextField;
}  // namespace kalvero

namespace kalvero::q3 {

class IPanelHost;

// The device information panel of the dashboard: the keyboard's hardware
// number, name (with renaming), firmware version and layout. It also keeps
// the window's header name, the connection picture after it and the window's
// copies of name and hardware number current.
class PanelDeviceController : public QObject, public IPanelDeviceController {
  public:
    // Builds the panel's view in `pane`. Without `mainController` the panel
    // asks the main window registered in AppParam (MainWindowPanelHost).
    explicit PanelDeviceController(QWidget* pane, IPanelHost* mainController = nullptr);
    ~PanelDeviceController() override;

    QWidget* view() const { return view_; }

    void initControler() override;
    // Renames the keyboard through the text entry dialog.
    void pushEditButton();

    ZTTextField* devInfoTitle = nullptr;
    ZTTextField* devModelTitle = nullptr;
    ZTTextField* devModel = nullptr;
    ZTTextField* devNameTitle = nullptr;
    ZTTextField* devName = nullptr;
    ZTButton* buttomEdit = nullptr;
    ZTTextField* devFwVersionTitle = nullptr;
    ZTTextField* devFwVersion = nullptr;
    ZTTextField* devLayoutTitle = nullptr;
    ZTTextField* devLayout = nullptr;

  private:
    QPointer<QWidget> view_;  // goes with the panel or with its pane
    void viewDidLoad();
    void updateRerirezionType(const KeyboardEntryQ3& keyboard);
    // Shows a name in the panel and the header, the picture placed after it.
    void showName(const KeyboardEntryQ3& keyboard, const QString& name);
    // Tells the hub the stored name: the notification, then the
    // device-information file.
    void announceName();

    std::unique_ptr<IPanelHost> ownHost_;  // when no host was given
    IPanelHost* mainController_;           // the main window, not owned
};

}  // namespace kalvero::q3
