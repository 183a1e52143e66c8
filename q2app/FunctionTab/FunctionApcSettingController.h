#pragma once

#include <QPointer>
#include <array>

#include "q2app/Controls/TabMenuView.h"
#include "q2app/FunctionTab/FunctionTabController.h"
#include "q2app/KeyboardView/KeyboardViewDelegate.h"

namespace kalvero {
class ZTRadioButton;
}

namespace kalvero::q2 {

class KeyboardEntry;

// The actuation-level tab of the older keyboards: one level for all keys
// or a level per key, picked on the picture.
class FunctionApcSettingController : public FunctionTabController,
                                     public KeyboardViewDelegate,
                                     public TabMenuDelegate {
  public:
    explicit FunctionApcSettingController(QWidget* pictureParent);

    void initSetting() override;
    void closeMenuViews() override;

    // Opens the tab's drop-down menu under its tab, or closes it when open.
    void showMenuView();
    // The tab's drop-down menu while it exists (parented to the main view).
    QPointer<TabMenuView> menuView;

    void applyKeySelect(KeyboardView* id) override;

    // A mode row of the menu was chosen.
    void clickTabMenuItem(QWidget* id, FunctionItem function) override;
    // A level was chosen: 0 High, 1 Middle, 2 Low.
    void clickApcLevelRadio(int column);
    // Switches to a mode (Separate, Collective or None); with `fCommand` the
    // keyboard is sent the levels of the new mode.
    void setItemSelect(FunctionItem selectMenu, bool fCommand);

    // The level row on the picture: High, Middle, Low; shown while a mode is chosen.
    QPointer<QWidget> apcLevelRadio;
    std::array<QPointer<ZTRadioButton>, 3> apcLevelCells;
    FunctionItem selectedMenuItem = FunctionItem::Init;
    ApcLevel selectApcLevel = ApcLevel::None;

  private:
    void initDialogItem();
    void initMenuItem();
    void selectMenuRow(FunctionItem function);
    // Sends the levels of the mode in force; true when they reached the keyboard.
    bool sendApcLevelCommand(KeyboardEntry& keyboard);
    void redrawPicture();
};

}  // namespace kalvero::q2
