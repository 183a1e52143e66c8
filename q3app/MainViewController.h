#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "CommonSource/Controls/BackgroundViewDelegate.h"
#include "CommonSource/Controls/PopoverMaskViewDelegate.h"
#include "CommonSource/Controls/TabMenuItemDelegate.h"
#include "CommonSource/Controls/TabMenuView.h"
#include "CommonSource/Controls/onMainMenuViewDelegate.h"
#include "CommonSource/Device/DeviceEnumerator.h"
#include "q3app/ConnectionHost.h"
#include "q3app/DevicePollingLoop.h"
#include "q3app/FunctionPanel/FunctionPanelFactory.h"
#include "q3app/IMainViewControllerQ3.h"
#include "q3app/MainDialogFactory.h"
#include "q3app/MainWindowBuilder.h"

class QTimer;
class QPointF;

namespace kalvero {
class MenuDeviceWatch;
class KeyboardEntryQ3;
class KeyboardProfile;
class MaskView;
class PopoverMaskView;
class ThemedDialog;
}  // namespace kalvero

namespace kalvero::q3 {

class AppDelegate;
class DeviceConnection;
class HubLink;
class MainPanelController;
class MoreMenu;
class MainWindow;

// The controller of KALVERO Q3 Software's one main window and the owner of the
// connection to the keyboard: it lists the newer keyboards on the bus,
// connects one, answers plug events and the lost keyboard, runs the panel
// strip and the side menu, lays the dialog mask for the dialogs, and decides
// whether the program may quit.
//
// It is the entry point of each of these operations for callers outside the
// window (panels, dialogs, the delegate, tests); the bodies of four concerns
// live in collaborators it owns: DeviceConnection (device list, plug events,
// connecting, saving, the firmware notice), DevicePollingLoop (the
// background reads), HubLink (the hub's notifications) and MoreMenu (the more
// menu and its dialogs). Each collaborator holds the siblings it works on:
// HubLink the connection, the polling loop and the side menu; MoreMenu the
// views and the polling loop. They come back to the controller only for what
// is its own: the masks, the settings-changed flag, the panels' refresh and
// the fields the hub is told.
//
// Where the other parts plug in:
// - panels: FunctionPanelFactory (q3app/FunctionPanel) makes the seven panel
//   controllers, which the window reaches only through their interfaces;
// - dialogs the window opens itself: MainDialogFactory;
// - dialogs panels open: the dialog fields of IMainViewControllerQ3;
// - the keyboard area (keyboardAreaView) shows the keyboard view while a
//   keyboard is connected and KeyboardErrorView otherwise.
class MainViewController : public QObject,
                           public IMainViewControllerQ3,
                           public ConnectionHost,
                           public onMainMenuViewDelegate,
                           public PopoverMaskViewDelegate,
                           public TabMenuDelegate,
                           public BackgroundViewDelegate {
  public:
    using EntryList = DeviceEnumerator::EntryList;

    // Registers itself as AppParam::mainController and builds the window.
    explicit MainViewController(AppDelegate& appDelegate);
    ~MainViewController() override;

    // Dresses the window, lists and connects the keyboard, places the window.
    void viewDidLoad();
    // The first appearance: panels, saved tab and polling for a connected
    // keyboard; then shows the window.
    void viewWillAppear();

    // ---- IMainViewController
    void setDialogMessageBox(std::shared_ptr<DialogMessageBox> box) override;
    std::shared_ptr<DialogMessageBox> dialogMessageBox() const override;
    void PlugInKeyboard() override;
    void PlugOffKeyboard() override;
    void setDialogMask(bool enableMask) override;
    bool hasMaskView() const override;
    void removeMaskView() override;
    void setKeyboardSettingsChanged(bool fChenge) override;
    void updateKeyboardSettingsChanged() override;
    void stopDevicePolling() override;
    void startDevicePolling() override;
    std::optional<platform::Rect> baseWindowFrame() const override;
    QWidget* baseWindow() const override;
    void toggleFullScreen() override;

    // ---- IMainViewControllerQ3
    QLabel* labelDeviceName() const override;
    QLabel* connectionTypeImage() const override;
    std::int64_t conectDeviceLocation() const override;
    void setRerirezedDeviceError(std::int64_t location) override;
    void initControlPanel() override;
    void setPollingRun(bool run) override { polling_->doPoling = run; }
    bool isPollingPassRunning() const override { return polling_->isResume; }

    // ---- side menu, scroll buttons, resizing
    void clickMenu(int selectIndex) override;
    void pushBacktPanel();
    void pushNextPanel();
    void windowDidResize();
    void backgroundViewMouseDown(QWidget*) override {}

    // ---- masks
    void setPopoverMask(bool enableMask);
    void mouseDownPopoverMaskView(QWidget* id) override;

    // ---- header buttons, the more menu and the settings dialog
    void pushSendButton();
    void pushUndoButton();
    void buttonMoreClick();
    void clickTabMenuItem(QWidget* id, FunctionItem function) override;
    void settingsMenu_Click();
    void createButtomMenu();
    std::shared_ptr<TabMenuView> createAccessoryMenu(ButtonNo buttonNo, TabMenuView* parentMenu);

    // ---- closing
    // The closing checks (unless `force`) and the final saving; true when the
    // program may end.
    bool windowClosing(bool force);
    // Set when the connected keyboard was unplugged: the quit then skips the checks.
    bool isAppFourceTerminate = false;

    // ---- device watch while a pop-up menu is open
    void menuWiiShowNotification();
    void menuDidHideNotification();
    void polingDeviceCheckTimer();
    // The keyboard count taken when the menu opened, and the watch's timer.
    const std::optional<std::size_t>& showMenuDeviceListCount() const;
    QTimer* pollingTimer() const;

    // ---- the connection (DeviceConnection)
    void initKeyboardEnum();
    void updateDevicePathList();
    bool isInValidateFirmVersion(const DeviceEnumerator::DeviceEnumEntry& entry) const;
    void keyboardListChanged(bool autoDetect);
    void plugInOffKeyboard();
    void appFourceTerminate();
    void rerirezDevice(int index, bool deviceChange);
    void rerirezKeyboardDevice(const DeviceEnumerator::DeviceEnumEntry& entry,
                               const KeyboardProfile& keyProfile);
    void disconnectDevice(bool reflectUi);
    // Asks and makes the keyboard store its settings: NoError (stored),
    // UiCancel (declined, nothing sent) or the device error.
    AppError onSaveTheKeyboard();
    void checkFirmwareUpdata();
    // The firmware notice (reached 0.5 s after the check asked for it).
    void showFirmwareCheckDialog();

    // ---- ConnectionHost: what the connection shows through the window
    void showMinimizedWindow(bool activate) override;
    void dismissMessageBox() override;
    void closeTextEntry() override;
    void closePopovers() override;
    void markForcedTermination() override { isAppFourceTerminate = true; }
    void endProgram() override;
    bool hasEnded() const override;
    void setShownDeviceName(const std::string& name) override { nowDeviceName = name; }
    void setShownHardNumber(const std::string& hardNumber) override { nowHardNumber = hardNumber; }
    std::string shownHardNumber() const override { return nowHardNumber; }
    void showConnectedPanels(Q3_KeyboardRerirezType rerirezType, Q3_KeyboardSeries series) override;
    void showKeyboardPicture(KeyboardEntryQ3& keyboard) override;
    void showKeyboardError() override;

    // ---- what the window's collaborators use of it
    AppDelegate& appDelegate() const { return appDelegate_; }
    void setApcMenuEnabled() override;
    void setHeaderButtonsForConnection() override;
    void disableSendAndUndo() override;
    void restoreSavedTab();
    void changePanelSelect();

    // ---- state, for the window's parts and for tests
    const MainWindowViews& views() const { return views_; }
    MainWindow& window() const { return *window_; }
    MainPanelController& mainPanelController() const { return *mainPanelController_; }
    FunctionPanels& panels() { return panels_; }
    const EntryList& deviceList() const;
    const EntryList& planeDeviceList() const;
    const std::shared_ptr<DeviceEnumerator>& keyEnum() const;
    bool doneLaunchWillAppear() const override { return doneLaunchWillAppear_; }
    bool doneShowFirmwareUpdateMassage() const;
    const std::shared_ptr<ThemedDialog>& dialogFwCheck() const;
    const std::shared_ptr<ThemedDialog>& dialogProfile() const;

    DevicePollingLoop& polling() const { return *polling_; }
    const std::shared_ptr<ThemedDialog>& dialogSettings() const;
    const std::shared_ptr<ThemedDialog>& dialogDeviceReset() const;
    const std::shared_ptr<ThemedDialog>& dialogPrint() const;
    const std::shared_ptr<ThemedDialog>& dialogAccessorySettings() const;
    TabMenuView* otherMenuView() const;
    // The click catcher behind open pop-up menus, none while none is open.
    PopoverMaskView* popoverMaskView() const;

  private:
    void connectRemapPanel();
    void dressWindow();
    void dressHeader();
    void dressMenu();
    void windowSourceInitialized();
    void placeWindow();

    AppDelegate& appDelegate_;
    std::unique_ptr<MainWindow> window_;
    MainWindowViews views_;
    std::unique_ptr<MainPanelController> mainPanelController_;
    FunctionPanels panels_;
    std::unique_ptr<MenuDeviceWatch> menuWatch_;

    std::shared_ptr<DialogMessageBox> dialogMessageBox_;
    QPointer<MaskView> maskView_;
    QPointer<PopoverMaskView> popoverMaskView_;

    bool doneLaunchWillAppear_ = false;

    std::unique_ptr<DeviceConnection> connection_;
    std::unique_ptr<HubLink> hubLink_;
    std::unique_ptr<MoreMenu> moreMenu_;

    // Last: the polling loop ends before anything it reads goes.
    std::unique_ptr<DevicePollingLoop> polling_;
};

}  // namespace kalvero::q3
