#pragma once

#include <QPointF>
#include <memory>

#include "CommonSource/Controls/TabMenuView.h"
#include "CommonSource/Utility/AppParam.h"
#include "q3app/MainDialogFactory.h"

namespace kalvero {
class ThemedDialog;
}

namespace kalvero::q3 {

class DevicePollingLoop;
class MainViewController;
struct MainWindowViews;

// The more button's pop-up menu (profile manager, accessories, device reset,
// support page) and the dialogs it and the side menu's settings entry open.
// The controller owns it, is the menus' delegate and keeps the operations'
// names and the masks; the menu works on the window's views and the polling
// loop itself.
class MoreMenu {
  public:
    // Everything given outlives the menu.
    MoreMenu(MainViewController& main, const MainWindowViews& views, DevicePollingLoop& polling);

    void buttonMoreClick();
    void createButtomMenu();
    std::shared_ptr<TabMenuView> createAccessoryMenu(ButtonNo buttonNo, TabMenuView* parentMenu);
    void clickTabMenuItem(FunctionItem function);
    void settingsMenu_Click();

    // The pop-up menu on screen, none before the first opening.
    TabMenuView* otherMenuView() const { return otherMenuView_.get(); }
    const std::shared_ptr<ThemedDialog>& dialogProfile() const { return dialogProfile_; }
    const std::shared_ptr<ThemedDialog>& dialogDeviceReset() const { return dialogDeviceReset_; }
    const std::shared_ptr<ThemedDialog>& dialogAccessorySettings() const {
        return dialogAccessorySettings_;
    }
    const std::shared_ptr<ThemedDialog>& dialogPrint() const { return dialogPrint_; }
    const std::shared_ptr<ThemedDialog>& dialogSettings() const { return dialogSettings_; }

  private:
    std::unique_ptr<TabMenuView> makeMenu(ButtonNo buttonNo, TabMenuView* parentMenu);
    void appendRow(TabMenuView& menu, FunctionItem function, const char* titleKey,
                   const char* icon = nullptr);
    static void setRowEnabled(TabMenuView& menu, FunctionItem function, bool enabled);
    QPointF moreMenuAnchor() const;
    void applyMacKeymap();
    int runMainDialog(std::shared_ptr<ThemedDialog>& field, MainDialog kind);

    MainViewController& main_;
    const MainWindowViews& views_;
    DevicePollingLoop& polling_;
    std::unique_ptr<TabMenuView> otherMenuView_;
    std::shared_ptr<ThemedDialog> dialogProfile_;
    std::shared_ptr<ThemedDialog> dialogDeviceReset_;
    std::shared_ptr<ThemedDialog> dialogAccessorySettings_;
    std::shared_ptr<ThemedDialog> dialogPrint_;
    std::shared_ptr<ThemedDialog> dialogSettings_;
};

}  // namespace kalvero::q3
