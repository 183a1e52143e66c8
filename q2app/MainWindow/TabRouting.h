#pragma once

#include <QImage>
#include <QPointer>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CommonSource/Controls/onMainTabViewDelegate.h"
#include "q2app/FunctionTab/MouseBodyImage.h"
#include "q2app/Utility/AppParam.h"
#include "q2app/Utility/Q2Enums.h"

class QWidget;

namespace kalvero::q2 {

class FunctionTabController;
class IMainViewControllerQ2;
class KeyboardView;
class MainTabView;
struct MainWindowViews;

// The window's setting tabs: which tab controller and picture serve the
// chosen tab for the connected keyboard or mouse, the two tab rows and their
// states, the tab menus, the mouse's body pictures, and the tab remembered
// across connections. It hears the tab views' clicks itself; the controller
// owns it and keeps the operations' names for callers outside the window.
class TabRouting : public onMainTabViewDelegate {
  public:
    // `window`: what the tabs ask of the window (the dialogs they keep, the
    // number of devices offered); it outlives the routing.
    TabRouting(IMainViewControllerQ2& window, const MainWindowViews& views);
    ~TabRouting() override;

    // Titles, icons and first states of the tab views.
    void initializeTabSetting();

    QWidget* tabView(FunctionTab tab) const;
    FunctionTabController& tabController(FunctionTab tab) const;
    void selectFunctionTab(FunctionTab tab);
    // The window's first tab, when it first appears.
    void selectFirstTab(FunctionTab tab);
    void clickTab(QWidget* id) override;
    void clickTabMenuIcon(QWidget* id) override;
    // Closes the tab menus: all of them, or only the current tab's.
    void closeTabMenus(bool currentOnly);
    void closeMousePopovers();
    void setApcTabMenuSelectTitle(const std::string& title);
    KeyboardView* currentKeyboardView() const;
    // The shown tab's picture in the picture area, under the header.
    void putPictureUnderHeader();
    // The keyboard's tabs or the mouse's in the tab row.
    void showTabRow(bool keyboard);

    // Body pictures. The sensor tab's for a lift-off distance (the caller
    // checks that a mouse is the selected device).
    void setMSensorTabBodyImage(LoD inLoD);
    void metMLedTabBodyImage(LedColor inColor, Indicator inIndicator, Logo inLogo);
    // The connected keyboard's body and key caps on each keyboard tab's picture.
    void setKeyboardPictures(const std::optional<QImage>& body, const std::optional<QImage>& keys);
    // The connected mouse's pictures; each tab gets its first one when first shown.
    void takeMousePictures(MouseBodyImage images);
    // The shown picture goes with the last device.
    void clearShownPicture();
    const MouseBodyImage& mouseImages() const { return mouseImages_; }

    // Connecting and disconnecting.
    // The connected device's tab row enabled and plain, before a tab is chosen.
    void enableConnectedTabs(bool keyboard, bool supportAPC);
    // A keyboard after a mouse left on its other-settings tab goes to the
    // keyboard's; the other kind's choice of its other-settings tab is dropped.
    void convertDeviceTabSelect();
    void restoreTabOnConnect(bool keyboard);
    // Without a device only the other-settings tab of the last device's row
    // is open; the tab chosen before is remembered for the next connection.
    void showNoDeviceTabs(bool keyboard);
    // The shown mouse tab stops reading the mouse.
    void stopMouseLedPolling();
    FunctionTab beforeTab() const { return beforeTab_; }
    // Whether the user's last choice among the keyboard's (the mouse's) tabs
    // was its other-settings tab.
    bool selectOtherSetting() const { return selectOtherSetting_; }
    bool selectMOtherSetting() const { return selectMOtherSetting_; }

  private:
    struct Tabs;

    void setTabRow(const std::vector<MainTabView*>& row, int chosen);
    // A mouse tab's picture; its first one of this connection is put no more.
    void setBodyPicture(FunctionTab tab, const std::optional<QImage>& picture);
    // The tab's first picture of the connected mouse, when it has had none yet.
    void putFirstMousePicture(FunctionTab tab);
    // Shows `tab`, remembering the tab chosen until now.
    void leaveForTab(FunctionTab tab);

    IMainViewControllerQ2& window_;
    const MainWindowViews& views_;
    std::unique_ptr<Tabs> tabs_;
    QPointer<KeyboardView> currentKeyboardView_;
    // The tab whose picture is shown.
    FunctionTabController* currentTab_ = nullptr;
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
    FunctionTab beforeTab_ = FunctionTab::None;
    bool selectOtherSetting_ = false;
    bool selectMOtherSetting_ = false;
};

}  // namespace kalvero::q2
