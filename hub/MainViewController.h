#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "CommonSource/Controls/BackgroundViewDelegate.h"
#include "CommonSource/Utility/AppEnums.h"
#include "CommonSource/Utility/AppError.h"
#include "CommonSource/Utility/IMainViewController.h"
#include "hub/DeviceInfoControllerDelegate.h"
#include "hub/HubDeviceList.h"
#include "platform/ipc/DistributedNotificationCenter.h"

class QTimer;
class QWidget;

namespace kalvero {
class MainMenuViewController;
class MainView;
class MaskView;
class ZTHeaderBarView;
class ZTIconButton;
class ZTView;
}  // namespace kalvero

namespace kalvero::hub {

class DeviceInfoListViewController;
class DialogFirmwareFileSelect;
class DialogSettings;

// The hub's main window: header, side menu with the user's picture and name,
// and the device cards; it watches the devices, opens the settings dialog and
// saves the settings when it closes. Main thread only.
class MainViewController : public QObject,
                           public IMainViewController,
                           public DeviceInfoControllerDelegate,
                           public BackgroundViewDelegate {
  public:
    static constexpr QSize kWindowSize{1000, 680};
    static constexpr double kCountSeconds = 2.0;
    static constexpr double kMenuWatchSeconds = 0.1;
    static constexpr double kRequestSeconds = 30.0;
    // How long after a list refresh the cards are redrawn and KALVERO Q3
    // Software is asked for the keyboards it holds.
    static constexpr double kRefreshFollowUpSeconds = 0.1;
    // How long the firmware lock may take to get.
    static constexpr double kLockSeconds = 4.0;

    // Builds the window and sets itself into AppParam::mainController; the
    // device scan starts with viewDidLoad().
    MainViewController();
    ~MainViewController() override;

    // Window set-up, first scan, auto start and the 2 s timer.
    void viewDidLoad();
    // Shows the window and brings it to the front.
    void viewWillAppear();

    // ---- views
    QWidget* baseWindow() const override { return baseWindow_.get(); }
    MainView* mainView = nullptr;
    ZTHeaderBarView* mainHeaderView = nullptr;
    ZTIconButton* closeButton = nullptr;
    ZTIconButton* minButton = nullptr;
    ZTIconButton* maxButton = nullptr;
    QWidget* mainTitleImageView = nullptr;
    MainMenuViewController* mainMenuViewController = nullptr;
    ZTView* device_view = nullptr;
    std::unique_ptr<DeviceInfoListViewController> deviceInfoList;
    std::unique_ptr<DialogSettings> dialogSettings;
    std::unique_ptr<DialogFirmwareFileSelect> dialogFirmSelect;

    // ---- state
    HubDeviceList devices;
    std::int64_t conectDeviceLocation = -1;
    AppLanguage _AppLanguage = AppLanguage::English;
    AppTheme _Theme = AppTheme::Light;
    bool _AutoStart = false;
    std::optional<std::size_t> showMenuDeviceListCount;

    // ---- actions
    void settingsMenu_Click();
    void pushCloseButton();
    void pushFullScreenButton();
    void pushDockButton();
    void pushUsersManualMenu();

    // ---- for the rest of the hub
    AppError ApplyUserIcon();
    void disconnectDevice();
    // The quit check and the saving; false while the settings dialog is open.
    bool windowClosing();
    void keyboardListChanged();
    void polingSearchDeviceTimer();
    void menuWiiShowNotification();
    void menuDidHideNotification();
    void polingDeviceTimer();
    void plugInOffKeyboard();
    void setRerirezedDeviceError(std::int64_t location);
    bool isFirmwareUpdating() const { return firmwareUpdating_; }
    void updateDeviceListNotification(const platform::UserInfo& userInfo);
    // The normal position of the window placement clamped into the visible
    // frame `visible` (origin kept at least at the frame's origin, size kept).
    static QRectF clampedPlacement(const QRectF& frame, const QRectF& visible);

    // ---- IMainViewController
    void setDialogMessageBox(std::shared_ptr<DialogMessageBox> box) override;
    std::shared_ptr<DialogMessageBox> dialogMessageBox() const override;
    void PlugInKeyboard() override {}
    void PlugOffKeyboard() override {}
    void setDialogMask(bool enableMask) override;
    bool hasMaskView() const override;
    void removeMaskView() override;
    void setKeyboardSettingsChanged(bool) override {}
    void updateKeyboardSettingsChanged() override {}
    void stopDevicePolling() override {}
    void startDevicePolling() override {}
    std::optional<platform::Rect> baseWindowFrame() const override;
    void toggleFullScreen() override;

    // ---- DeviceInfoControllerDelegate, BackgroundViewDelegate
    void pushFirmUpdate(QObject* id, std::int64_t deviceLocation) override;
    void backgroundViewMouseDown(QWidget*) override {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildLayout();
    void initDialogItem();
    void windowSourceInitialized();
    void layoutToWindow();
    void requestDeviceInfo();
    // The update under the firmware lock; none when the lock was not taken.
    std::optional<AppError> runLockedUpdate(std::int64_t deviceLocation);
    // After an update: the keyboard read afresh when it is back, else dropped.
    void takeBackUpdatedDevice(std::int64_t deviceLocation);
    void watchFirmwareFileDialog();

    std::unique_ptr<QWidget> baseWindow_;
    QPointer<MaskView> maskView_;
    std::shared_ptr<DialogMessageBox> dialogMessageBox_;
    std::unique_ptr<QTimer> pollingSearchDeviceTimer_;
    std::unique_ptr<QTimer> pollingTimer_;
    bool firmwareUpdating_ = false;
    // While a firmware update ends, the refreshes its steps ask for (for a
    // failed transfer, then for the keyboard back or gone) are one refresh,
    // made after them.
    bool refreshFolded_ = false;
    // Renames that came during an update, handled after it.
    std::vector<platform::UserInfo> heldRenames_;
    // The devices present when a menu opened; the menu closes when they change.
    HubDeviceList::Signature menuDevices_;
    platform::DistributedNotificationCenter::ObserverId renameObserver_ =
        platform::DistributedNotificationCenter::kNoObserver;
};

}  // namespace kalvero::hub
