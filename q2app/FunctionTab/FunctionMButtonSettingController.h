#pragma once

#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "CommonSource/Controls/onMainMenuViewDelegate.h"
#include "q2app/Controls/TabMenuDelegate.h"
#include "q2app/Controls/TabMenuView.h"
#include "q2app/FunctionTab/FunctionTabController.h"

class QLabel;
class QPushButton;

namespace kalvero {
class ZTMenuView;
}

namespace kalvero::q2 {

class MouseEntry;
class ZTSegmentedControl;

// The mouse's button tab: what each of the six buttons does on the current
// surface (A or B), buttons 1 and 2 swapped or not, and a key chord for
// buttons 3 to 6. Each choice goes to the mouse at once and the whole
// settings block is read back, so the controls always show what the mouse holds.
class FunctionMButtonSettingController : public FunctionTabController,
                                         public TabMenuDelegate,
                                         public onMenuViewDelegate {
  public:
    // Captures a key chord for a button, starting from its current keys
    // (macOS virtual key codes); the chord on OK, none on cancel or unplug.
    using CustomKeyCapture =
        std::function<std::optional<std::vector<std::int64_t>>(std::vector<std::int64_t> keys)>;

    explicit FunctionMButtonSettingController(QWidget* pictureParent);
    ~FunctionMButtonSettingController() override;

    void initSetting() override;
    void viewWillDisappear() override;

    // Closes the tab's open pop-up menus, if any.
    void allPopoverMenuClose();
    // Opens the tab's drop-down menu under its tab, or closes it when open;
    // `isDevice`: whether any device is listed.
    void showMenuView(bool isDevice);
    void enableMenuItem(bool isEnable);

    void clickTabMenuItem(QWidget* id, FunctionItem function) override;
    void clickMenu(ZTMenuView* id) override;
    void pushSarfaceSwitch();

    // The custom-key capture: the custom-key capture dialog.
    CustomKeyCapture customKeyCapture;

    TabMenuView* menuView() const { return menuView_.get(); }
    // The menu of button `number` (1 to 6).
    TabMenuView* buttonMenuView(int number) const;
    ZTMenuView* buttonMenu(int number) const;
    ZTSegmentedControl* surfaceSwitch() const { return surfaceSwitch_; }

    // The title of a device function code; empty for a code no menu names.
    static QString getMenuStringFromKeyCode(int code, bool jis);
    // A key chord's modifier bits and key code as macOS virtual key codes.
    static std::vector<std::int64_t> customKeySettingToCustomKeyCodeList(int modifier, int keyCode,
                                                                         bool jis);
    // The reverse: (modifier bits, key code).
    static std::pair<int, int> customKeyCodeListToCustomKeySetting(
        const std::vector<std::int64_t>& keys, bool jis);
    // Shortens the text L[2] of the title L[0] + L[1] + L[2] + L[3] from its
    // end until the title is narrower than `width` in the 10-point font,
    // putting "…" before L[3] once; false when L is not four parts or the
    // text runs out.
    static bool adjustCustomKeyTitle(std::vector<QString>& L, double width);

  private:
    void buildControls();
    void initDialogItem(const MouseEntry& mouse);
    void initMenuItem(const MouseEntry& mouse);
    std::shared_ptr<TabMenuView> newMenu(ButtonNo buttonNo, TabMenuView* parentMenu, int width);
    void addRow(TabMenuView& menu, FunctionItem function, ButtonAssignCode code,
                const QString& title, std::shared_ptr<TabMenuView> subMenu = nullptr);
    void createButtomMenu(int number, const MouseEntry& mouse);
    std::shared_ptr<TabMenuView> createFunctionMenu(ButtonNo buttonNo, TabMenuView* parentMenu,
                                                    const MouseEntry& mouse);
    std::shared_ptr<TabMenuView> createMultiMediaMenu(ButtonNo buttonNo, TabMenuView* parentMenu);
    std::shared_ptr<TabMenuView> createKeyMenu(ButtonNo buttonNo, TabMenuView* parentMenu,
                                               const MouseEntry& mouse);
    void setItemSelect(TabMenuView& menu, FunctionItem function, ButtonNo buttonNo,
                       ButtonAssignCode assignCode);
    AppError swapButtons(TabMenuView& menu, FunctionItem function, MouseEntry& mouse);
    AppError assignCustomKey(int buttonNo, int surface, MouseEntry& mouse, bool& cancelled);
    void commonEnding(AppError result);
    void updateButtonMenus();
    void updateButtonMenuTitle(ZTMenuView* control, int surface, int index, MouseEntry& mouse);
    void setSwapMarks(bool swapped);
    void showMenu(TabMenuView& menu, QWidget* anchor, const QPointF& point);
    bool isShowing(const TabMenuView* menu) const;
    static bool isJis(const MouseEntry& mouse);

    // What decides which rows the menus offer: the key labels' layout and
    // whether the firmware takes custom keys.
    struct MenuShape {
        bool jis = false;
        bool customKeys = false;
        bool operator==(const MenuShape&) const = default;
    };

    std::shared_ptr<TabMenuView> menuView_;
    std::array<std::shared_ptr<TabMenuView>, 6> buttonMenuViews_{};
    std::optional<MenuShape> menuShape_;
    QWidget* popoverView_ = nullptr;
    std::array<QLabel*, 6> buttonLabels_{};
    std::array<ZTMenuView*, 6> buttonMenus_{};
    ZTSegmentedControl* surfaceSwitch_ = nullptr;
    QLabel* macroEnableSwitchLabel_ = nullptr;
    QPushButton* macroEnableSwitch_ = nullptr;
    // Opens the menu chosen by the last click 0.1 s later.
    QTimer menuOpening_;
    std::function<void()> pendingOpening_;
};

}  // namespace kalvero::q2
