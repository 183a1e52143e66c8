#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommonSource/Controls/BackgroundViewDelegate.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "q2app/Controls/KeyboardListViewDelegate.h"
#include "q2app/Device/DeviceEnumerator.h"
#include "q2app/FunctionTab/MouseBodyImage.h"
#include "q2app/MainWindow/ConnectionHost.h"
#include "q2app/MainWindow/MainWindowBuilder.h"
#include "q2app/Utility/IMainViewControllerQ2.h"

class QTimer;

namespace kalvero {
class BackgroundView;
class DialogVersionInfo;
class KeyboardProfile;
class MenuDeviceWatch;
class MouseProfile;
class ThemedDialog;
}  // namespace kalvero

namespace kalvero::q2 {

class AppDelegate;
class DeviceConnection;
class FunctionTabController;
class KeyboardListView;
class KeyboardPicker;
class KeyboardView;
class MainTabView;
class MainWindow;
class TabRouting;
enum class MainDialog;

// The controller of KALVERO Q2 Software's main window and the owner of the
// connection: it lists the older keyboards and the mice on the bus, connects
// one, answers plug events, failed commands and the hub's launch request,
// shows the tabs and their pictures, lays the dialog mask, stores settings in
// the device, runs the firmware update and decides whether the program may
// quit. Main thread only.
//
// It is the entry point of each operation for callers outside the window (the
// tabs and dialogs through IMainViewControllerQ2, the program, the tests); the
// bodies of three concerns live in parts it owns, which hold the siblings
// they use: TabRouting (the tab rows, which hear the tab views' clicks, and
// the tab pictures), KeyboardPicker (the picker panel) and DeviceConnection
// (device list, plug events, connecting; it sets the tabs and the picker
// itself and asks the rest of the window through ConnectionHost).
class MainViewController : public QObject,
                           public IMainViewControllerQ2,
                           public ConnectionHost,
                           public BackgroundViewDelegate,
                           public KeyboardListViewDelegate {
  public:
    using EntryList = DeviceEnumerator::EntryList;

    // Registers itself as AppParam::mainController and builds the window.
    explicit MainViewController(AppDelegate& appDelegate);
    ~MainViewController() override;

    // Loads the defaults file and the settings and dresses the window; false
    // when the defaults file does not load (the program then ends).
    bool viewDidLoad();
    // The saved tab, device enumeration and the first connection, the
    // window's placement; then shows the window.
    void viewWillAppear();

    // ---- IMainController
    void updateKeyboardSettingsChanged() override;
    std::optional<platform::Rect> baseWindowFrame() const override;
    void PlugInKeyboard() override;
    void PlugOffKeyboard() override;
    void setRerirezedDeviceError(std::int32_t location) override;
    void setDialogMask(bool enableMask) override;
    bool hasMaskView() const override;
    void removeMaskView() override;
    void setDialogMessageBox(std::shared_ptr<DialogMessageBox> box) override;

    // ---- IMainViewControllerQ2
    QWidget* baseWindow() const override;
    QWidget* closeButton() const override;
    QWidget* mainView() const override;
    QWidget* mainHeaderView() const override;
    QWidget* tabBarView() const override;
    QWidget* tabView(FunctionTab tab) const override;
    void setApcTabMenuSelectTitle(const std::string& title) override;
    std::size_t deviceListCount() const override;
    bool isExistSameDeviceType() const override;
    void selectFunctionTab(FunctionTab tab) override;
    AppError onSaveTheKeyboard() override;
    void execFirmwareUpdate() override;
    void appendKeyboardProfileList() override;
    void setMSensorTabBodyImage(LoD inLoD) override;
    void metMLedTabBodyImage(LedColor inColor, Indicator inIndicator, Logo inLogo) override;
    void buttonSaveClick() override;
    void buttonLoadClick() override;
    void plugInOffKeyboard() override;

    // ---- tabs (TabRouting; the tab views call it directly)
    void initializeTabSetting();
    void clickTab(QWidget* id);
    void clickTabMenuIcon(QWidget* id);
    void convertDeviceTabSelect();
    // Closes the tab menus: all of them, or only the current tab's.
    void closeTabMenus(bool currentOnly);

    // ---- picker, mask and footer
    void backgroundViewMouseDown(QWidget* id) override;
    void rerirezDevice(int index) override;
    void pushSendButton();
    void pushKeylist();
    void pushKeylistReturn();
    void updateKeyboardListView(bool openView);
    void displayKeyboardList(bool listDisplay);
    void pushAboutMenu();

    // ---- the hub, the device list, quitting (the connection: DeviceConnection)
    void initKeyboardEnum();
    void updateDevicePathList();
    void checkFirmwareUpdata();
    void showFirmwareCheckDialog();
    void launchNotification(const platform::UserInfo& info);
    void keyboardListChanged(bool autoDetect);
    void rerirezKeyboardDevice(const DeviceEnumerator::DeviceEnumEntry& entry,
                               const KeyboardProfile& keyProfile);
    void rerirezMouseDevice(const DeviceEnumerator::DeviceEnumEntry& entry,
                            const MouseProfile& mouseProfile);
    void disconnectDevice(bool reflectUi);
    // The quit check; true when the program may end.
    bool windowClosing();

    // ---- ConnectionHost
    bool isFirmupdating() const override { return isFirmupdating_; }
    // From a transfer's successful end until the updated device has gone away.
    bool isFirmupdateEnding() const override { return isFirmupdateEnding_; }
    void setFirmupdateEnding(bool ending) override { isFirmupdateEnding_ = ending; }

    // ---- state, for the window's parts and for tests
    const MainWindowViews& views() const { return views_; }
    MainWindow& window() const { return *window_; }
    DeviceConnection& connection() const { return *connection_; }
    const EntryList& deviceList() const;
    const EntryList& planeDeviceList() const;
    const std::shared_ptr<DeviceEnumerator>& keyEnum() const;
    std::int32_t conectDeviceLocation() const;
    FunctionTab beforeTab() const;
    KeyboardView* currentKeyboardView() const;
    KeyboardListView& keyboardList() const;
    QWidget* maskView() const;
    FunctionTabController& tabController(FunctionTab tab) const;
    const std::shared_ptr<DialogMessageBox>& dialogMessageBox() const { return dialogMessageBox_; }
    const std::unique_ptr<DialogVersionInfo>& dialogVersionInfo() const {
        return dialogVersionInfo_;
    }
    const MouseBodyImage& mouseImages() const;
    // The firmware notice last shown, and whether it was offered in this run.
    const std::shared_ptr<ThemedDialog>& dialogFwCheck() const;
    bool doneShowFirmwareUpdateMassage() const;
    // Whether the user's last choice among the keyboard's (the mouse's) tabs
    // was its other-settings tab.
    bool selectOtherSetting() const;
    bool selectMOtherSetting() const;
    // The device count taken when a menu opened, and the watch's timer, while
    // a menu is watched.
    const std::optional<std::size_t>& showMenuDeviceListCount() const;
    QTimer* pollingTimer() const;

    // ---- what the picker uses of it
    // The dialog mask's delegate, when the mask is up.
    void setMaskDelegate(BackgroundViewDelegate* delegate);

  private:
    void dressWindow();
    void initDialogItem();
    void windowSourceInitialized();
    void placeWindow();
    // A dialog over the open picker dims it with the rest of the window (the
    // mask goes over it); once the dialog has gone it comes back on top.
    void maskOverPicker(bool dialogUp);

    // Dialogs.
    bool isAnyDialogUp() const;
    int runProfileDialog(std::shared_ptr<ThemedDialog>& field, MainDialog kind);

    AppDelegate& appDelegate_;
    std::unique_ptr<MainWindow> window_;
    MainWindowViews views_;
    std::unique_ptr<TabRouting> tabRouting_;
    std::unique_ptr<KeyboardPicker> picker_;
    std::unique_ptr<MenuDeviceWatch> menuWatch_;

    std::shared_ptr<DialogMessageBox> dialogMessageBox_;
    std::unique_ptr<DialogVersionInfo> dialogVersionInfo_;
    QPointer<BackgroundView> maskView_;

    bool isFirmupdating_ = false;
    bool isFirmupdateEnding_ = false;
    std::vector<platform::DistributedNotificationCenter::ObserverId> hubObservers_;

    // Declared last, so it goes first: no plug event or hub request reaches
    // the window while its parts go.
    std::unique_ptr<DeviceConnection> connection_;
};

}  // namespace kalvero::q2
