#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommonSource/Controls/BackgroundViewDelegate.h"
#include "CommonSource/Controls/PopoverMaskViewDelegate.h"
#include "CommonSource/Controls/TabMenuItemDelegate.h"
#include "CommonSource/Controls/TabMenuView.h"
#include "CommonSource/Controls/onMainMenuViewDelegate.h"
#include "CommonSource/Device/DeviceEnumerator.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "q3app/DevicePollingLoop.h"
#include "q3app/FunctionPanel/FunctionPanelFactory.h"
#include "q3app/IMainViewControllerQ3.h"
#include "q3app/MainDialogFactory.h"
#include "q3app/MainWindowBuilder.h"

class QTimer;
class QPointF;

namespace kalvero::platform {
class MenuTrackingWatch;
}

namespace kalvero {
class KeyboardEntryQ3;
class KeyboardProfile;
class MaskView;
class PopoverMaskView;
class ThemedDialog;
}  // namespace kalvero

namespace kalvero::q3 {

class AppDelegate;
class MainPanelController;
class MainWindow;

// The controller of KALVERO Q3 Software's one main window and the owner of the
// connection to the keyboard: it lists the newer keyboards on the bus,
// connects one, answers plug events and the lost keyboard, runs the panel
// strip and the side menu, lays the dialog mask for the dialogs, and decides
// whether the program may quit.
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
    void toggleFullScreen() override;

    // ---- IMainViewControllerQ3
    QLabel* labelDeviceName() const override;
    QLabel* connectionTypeImage() const override;
    std::int64_t conectDeviceLocation() const override { return conectDeviceLocation_; }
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

    // ---- the hub's notifications
    void launchNotification(const platform::UserInfo& info);
    void getDeviceInfoNotification(const platform::UserInfo& info);
    void changeSettingNotification(const platform::UserInfo& info);
    void firmUpCompletedNotification(const platform::UserInfo& info);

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

    // Asks and makes the keyboard store its settings: NoError (stored),
    // UiCancel (declined, nothing sent) or the device error.
    AppError onSaveTheKeyboard();

    // The firmware notice (reached 0.5 s after the check asked for it).
    void showFirmwareCheckDialog();

    // ---- state, for the window's parts and for tests
    const MainWindowViews& views() const { return views_; }
    MainWindow& window() const { return *window_; }
    MainPanelController& mainPanelController() const { return *mainPanelController_; }
    FunctionPanels& panels() { return panels_; }
    const EntryList& deviceList() const { return deviceList_; }
    const EntryList& planeDeviceList() const { return planeDeviceList_; }
    const std::shared_ptr<DeviceEnumerator>& keyEnum() const { return keyEnum_; }
    bool doneLaunchWillAppear() const { return doneLaunchWillAppear_; }
    bool doneShowFirmwareUpdateMassage() const { return doneShowFirmwareUpdateMassage_; }
    const std::shared_ptr<ThemedDialog>& dialogFwCheck() const { return dialogFwCheck_; }
    const std::shared_ptr<ThemedDialog>& dialogProfile() const { return dialogProfile_; }

    DevicePollingLoop& polling() const { return *polling_; }
    const std::shared_ptr<ThemedDialog>& dialogSettings() const { return dialogSettings_; }
    const std::shared_ptr<ThemedDialog>& dialogDeviceReset() const { return dialogDeviceReset_; }
    const std::shared_ptr<ThemedDialog>& dialogPrint() const { return dialogPrint_; }
    const std::shared_ptr<ThemedDialog>& dialogAccessorySettings() const {
        return dialogAccessorySettings_;
    }
    TabMenuView* otherMenuView() const { return otherMenuView_.get(); }

  private:
    void connectRemapPanel();
    void dressWindow();
    void dressHeader();
    void dressMenu();
    void windowSourceInitialized();
    void placeWindow();
    void restoreSavedTab();
    void changePanelSelect();
    void setApcMenuEnabled();
    void setHeaderButtonsForConnection();

    // Device list and plug events.
    void initKeyboardEnum();
    void updateDevicePathList();
    bool isInValidateFirmVersion(const DeviceEnumerator::DeviceEnumEntry& entry) const;
    void keyboardListChanged(bool autoDetect);
    void plugInOffKeyboard();
    void appFourceTerminate();
    int indexOfLocation(const EntryList& list, std::int64_t location) const;

    // Connection.
    void rerirezDevice(int index, bool deviceChange);
    void rerirezKeyboardDevice(const DeviceEnumerator::DeviceEnumEntry& entry,
                               const KeyboardProfile& keyProfile);
    bool readMemoryMap(const std::shared_ptr<KeyboardEntryQ3>& keyboard);
    void disconnectDevice(bool reflectUi);
    void checkFirmwareUpdata();
    // Shows the connected keyboard's picture with its keys placed on it.
    void showKeyboardView(KeyboardEntryQ3& keyboard);
    void showKeyboardErrorView();
    // Writes the saved name back into the keyboard being left and announces it.
    AppError restoreSavedName();

    // Announces the name to the hub and rewrites the device-information file.
    void announceDeviceName(const std::string& name);
    // Writes again the pages whose earlier write failed; false when one fails again.
    bool writePendingPages(KeyboardEntryQ3& keyboard);

    // More menu.
    std::unique_ptr<TabMenuView> makeMenu(ButtonNo buttonNo, TabMenuView* parentMenu);
    void appendRow(TabMenuView& menu, FunctionItem function, const char* titleKey,
                   const char* icon = nullptr);
    static void setRowEnabled(TabMenuView& menu, FunctionItem function, bool enabled);
    std::shared_ptr<TabMenuView> createAccessoryMenu(ButtonNo buttonNo, TabMenuView* parentMenu);
    void createButtomMenu();
    QPointF moreMenuAnchor() const;
    void applyMacKeymap();
    int runMainDialog(std::shared_ptr<ThemedDialog>& field, MainDialog kind);

    // Hub notifications: registration, one handler at a time, the re-read.
    void observeHub(const char* name,
                    void (MainViewController::*handler)(const platform::UserInfo&));
    void runHubHandler(std::function<void()> handler);
    // Runs `work` now, or once the transaction the main thread waits in has ended.
    void whenDeviceIdle(std::function<void()> work);
    bool isOtherWindowUp() const;
    std::string rereadDeviceInfo(KeyboardEntryQ3& keyboard);

    AppDelegate& appDelegate_;
    std::unique_ptr<MainWindow> window_;
    MainWindowViews views_;
    std::unique_ptr<MainPanelController> mainPanelController_;
    FunctionPanels panels_;
    std::unique_ptr<platform::MenuTrackingWatch> menuWatch_;

    std::shared_ptr<DialogMessageBox> dialogMessageBox_;
    std::shared_ptr<ThemedDialog> dialogFwCheck_;
    std::shared_ptr<ThemedDialog> dialogProfile_;
    std::shared_ptr<ThemedDialog> dialogDeviceReset_;
    std::shared_ptr<ThemedDialog> dialogAccessorySettings_;
    std::shared_ptr<ThemedDialog> dialogPrint_;
    std::shared_ptr<ThemedDialog> dialogSettings_;
    QPointer<MaskView> maskView_;
    QPointer<PopoverMaskView> popoverMaskView_;
    std::unique_ptr<TabMenuView> otherMenuView_;

    EntryList deviceList_;
    EntryList planeDeviceList_;
    std::shared_ptr<DeviceEnumerator> keyEnum_;
    std::int64_t conectDeviceLocation_ = -1;

    std::unique_ptr<QTimer> pollingTimer_;
    std::optional<std::size_t> showMenuDeviceListCount_;

    bool doneLaunchWillAppear_ = false;
    bool doneShowFirmwareUpdateMassage_ = false;

    std::vector<platform::DistributedNotificationCenter::ObserverId> hubObservers_;
    std::deque<std::function<void()>> pendingHubHandlers_;
    bool hubHandlerRunning_ = false;

    // Last: the polling loop ends before anything it reads goes.
    std::unique_ptr<DevicePollingLoop> polling_;
};

}  // namespace kalvero::q3
