#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CommonSource/Controls/BackgroundViewDelegate.h"
#include "CommonSource/Controls/onMainTabViewDelegate.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "q2app/Controls/KeyboardListViewDelegate.h"
#include "q2app/Device/DeviceEnumerator.h"
#include "q2app/FunctionTab/MouseBodyImage.h"
#include "q2app/MainWindow/DeviceThumbnail.h"
#include "q2app/MainWindow/MainWindowBuilder.h"
#include "q2app/Utility/IMainViewControllerQ2.h"

class QTimer;

namespace kalvero {
class BackgroundView;
class DialogVersionInfo;
class KeyboardProfile;
class MouseProfile;
}  // namespace kalvero

namespace kalvero::platform {
class MenuTrackingWatch;
}

namespace kalvero::q2 {

class AppDelegate;
class FunctionApcSettingController;
class FunctionGamingSettingController;
class FunctionOtherSettingController;
class FunctionMButtonSettingController;
class FunctionMLedSettingController;
class FunctionMSensorSettingController;
class FunctionMOtherSettingController;
class FunctionTabController;
class KeyboardListView;
class KeyboardView;
class MainTabView;
class MainWindow;
enum class MainDialog;

// The controller of KALVERO Q2 Software's main window and the owner of the
// connection: it lists the older keyboards and the mice on the bus, connects
// one, answers plug events, failed commands and the hub's launch request,
// shows the tabs and their pictures, lays the dialog mask, stores settings in
// the device, runs the firmware update and decides whether the program may
// quit. Main thread only.
class MainViewController : public QObject,
                           public IMainViewControllerQ2,
                           public onMainTabViewDelegate,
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
    std::size_t deviceListCount() const override { return deviceList_.size(); }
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

    // ---- tabs, picker, mask and footer
    void clickTab(QWidget* id) override;
    void clickTabMenuIcon(QWidget* id) override;
    void backgroundViewMouseDown(QWidget* id) override;
    void rerirezDevice(int index) override;
    void pushSendButton();
    void pushKeylist();
    void pushKeylistReturn();
    void updateKeyboardListView(bool openView);
    void displayKeyboardList(bool listDisplay);
    // Whether the picker panel is up in the window.
    bool isPickerShown() const;
    // A dialog over the open picker dims it with the rest of the window (the
    // mask goes over it); once the dialog has gone it comes back on top.
    void maskOverPicker(bool dialogUp);
    void pushAboutMenu();

    // ---- the hub, the device list, quitting
    void launchNotification(const platform::UserInfo& info);
    void keyboardListChanged(bool autoDetect);
    void disconnectDevice(bool reflectUi);
    // The quit check; true when the program may end.
    bool windowClosing();
    // Closes the tab menus: all of them, or only the current tab's.
    void closeTabMenus(bool currentOnly);

    // ---- state, for the window's parts and for tests
    const MainWindowViews& views() const { return views_; }
    MainWindow& window() const { return *window_; }
    const EntryList& deviceList() const { return deviceList_; }
    const EntryList& planeDeviceList() const { return planeDeviceList_; }
    std::int32_t conectDeviceLocation() const { return conectDeviceLocation_; }
    FunctionTab beforeTab() const { return beforeTab_; }
    KeyboardView* currentKeyboardView() const;
    KeyboardListView& keyboardList() const { return *keyboardList_; }
    QWidget* maskView() const;
    FunctionTabController& tabController(FunctionTab tab) const;
    const std::shared_ptr<DialogMessageBox>& dialogMessageBox() const { return dialogMessageBox_; }
    const std::unique_ptr<DialogVersionInfo>& dialogVersionInfo() const {
        return dialogVersionInfo_;
    }
    bool isFirmupdating() const { return isFirmupdating_; }
    const MouseBodyImage& mouseImages() const { return mouseImages_; }

  private:
    struct Tabs;

    void dressWindow();
    void initializeTabSetting();
    void initDialogItem();
    void windowSourceInitialized();
    void placeWindow();

    // Device list.
    void initKeyboardEnum();
    void updateDevicePathList();
    // Drops the entries whose definition gives no picture; true when a
    // nested list pass ran (the caller's scan is then over).
    bool dropUnshownEntries();
    int indexOfLocation(const EntryList& list, std::int32_t location) const;
    // Runs `work` now, or once the command the main thread waits in has ended.
    void whenDeviceIdle(std::function<void()> work);

    // Connection.
    void rerirezKeyboardDevice(const DeviceEnumerator::DeviceEnumEntry& entry,
                               const KeyboardProfile& keyProfile);
    void rerirezMouseDevice(const DeviceEnumerator::DeviceEnumEntry& entry,
                            const MouseProfile& mouseProfile);
    // Loads `device`'s profile and opens it at `location`; false when it cannot
    // be used (one that would not open is logged with `openError` and marked).
    bool openForConnect(IDeviceEntry& device, const std::string& profilePath, std::int64_t location,
                        const char* openError);
    // Makes `device` the connected one and clears what the last device's tabs chose.
    void takeConnectedDevice(std::shared_ptr<IDeviceEntry> device, std::int64_t location);
    // Reads the connected device's settings once its tabs are up; false when
    // that failed and the device was marked.
    bool loadConnectedParams(IDeviceEntry& device);
    void showDeviceLabels(const IDeviceEntry& device);
    void showTabRow(bool keyboard);
    void restoreTabOnConnect(bool keyboard);
    void convertDeviceTabSelect();
    void putPictureUnderHeader();
    void showNoDevice();
    void checkFirmwareUpdata();
    void showFirmwareCheckDialog();

    // Tabs.
    void setTabRow(const std::vector<MainTabView*>& row, int chosen);
    // A mouse tab's picture; its first one of this connection is put no more.
    void setBodyPicture(FunctionTab tab, const std::optional<QImage>& picture);
    // The tab's first picture of the connected mouse, when it has had none yet.
    void putFirstMousePicture(FunctionTab tab);
    void closeMousePopovers();
    void fixKeyViewOrder();

    // Dialogs.
    bool isAnyDialogUp() const;
    int runProfileDialog(std::shared_ptr<ThemedDialog>& field, MainDialog kind);
    bool isOtherWindowUp() const;

    AppDelegate& appDelegate_;
    std::unique_ptr<MainWindow> window_;
    MainWindowViews views_;
    std::unique_ptr<Tabs> tabs_;
    std::unique_ptr<KeyboardListView> keyboardList_;
    std::unique_ptr<platform::MenuTrackingWatch> menuWatch_;
    std::unique_ptr<QTimer> pollingTimer_;
    std::optional<std::size_t> showMenuDeviceListCount_;

    std::shared_ptr<DialogMessageBox> dialogMessageBox_;
    std::unique_ptr<DialogVersionInfo> dialogVersionInfo_;
    std::shared_ptr<ThemedDialog> dialogFwCheck_;
    QPointer<BackgroundView> maskView_;
    QPointer<KeyboardView> currentKeyboardView_;
    // The tab whose picture is shown.
    FunctionTabController* currentTab_ = nullptr;

    EntryList deviceList_;
    EntryList planeDeviceList_;
    std::shared_ptr<DeviceEnumerator> keyEnum_;
    DeviceThumbnail thumbnails_;
    std::int32_t conectDeviceLocation_ = -1;
    MouseBodyImage mouseImages_;
    // The mouse tabs that have not had a picture of the connected mouse yet.
    std::set<FunctionTab> firstMousePictures_;
    // The LED state the LED tab's picture shows.
    struct LedPicture {
        LedColor color;
        Indicator indicator;
        Logo logo;
        bool operator==(const LedPicture&) const = default;
    };
    std::optional<LedPicture> shownLedPicture_;

    bool isFirmupdating_ = false;
    bool isFirmupdateEnding_ = false;
    bool doneShowFirmwareUpdateMassage_ = false;
    FunctionTab beforeTab_ = FunctionTab::None;
    bool selectOtherSetting_ = false;
    bool selectMOtherSetting_ = false;
    // Depth of list passes under way; a nested pass ends the outer scan.
    int listPassDepth_ = 0;
    int listPassGeneration_ = 0;
    // The device whose failure the failure path is handling, and a device
    // that failed again at once after that path connected it (not connected
    // again until a plug event or the user's choice).
    std::optional<std::int32_t> failurePathLocation_;
    std::optional<std::int32_t> blockedLocation_;

    std::vector<platform::DistributedNotificationCenter::ObserverId> hubObservers_;
};

}  // namespace kalvero::q2
