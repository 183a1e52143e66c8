/*
 * Lets the user give the keyboard's keys an actuation level and sends it to the device. Menu rows
 * arrive through clickTabMenuItem and setItemSelect, the radio row through clickApcLevelRadio and
 * picked keys through applyKeySelect; all of them end in sendApcLevelCommand, which chooses the
 * command from selectedMenuItem. So the mode and selectApcLevel must be set before anything is
 * sent. Paint colour, crop mode and key draw mode are shared through AppParam and must be set
 * before redrawPicture. The chosen mode is kept in AppParam too, and initSetting restores it from
 * there.
 */
#include "q2app/FunctionTab/FunctionApcSettingController.h"

#include <QButtonGroup>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTRadioButton.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/QtColor.h"
#include "platform/ui/UiFont.h"
#include "q2app/FunctionTab/KeyboardTabDevice.h"
#include "q2app/FunctionTab/TabDropDownMenu.h"
#include "q2app/KeyboardView/KeyboardCropView.h"
#include "q2app/KeyboardView/KeyboardIlluminationView.h"
#include "q2app/Utility/IMainViewControllerQ2.h"

namespace kalvero::q2 {
namespace {

// Ties a level to its colour and title key. The position in kLevelCells is also the radio column
// and the button's id in the group, so reordering the table changes all three together.
struct LevelCell {
    ApcLevel level;
    platform::Color colour;
    const char* titleKey;
};

// The radio columns, left to right.
constexpr LevelCell kLevelCells[] = {
    {ApcLevel::High, AppParam::ColorButtonApcHigh, "APCLevelHigh"},
    {ApcLevel::Middle, AppParam::ColorButtonApcMiddle, "APCLevelMiddle"},
    {ApcLevel::Low, AppParam::ColorButtonApcLow, "APCLevelLow"},
};

// A level without a column, such as None, gives the clear colour.
platform::Color colourOf(ApcLevel level) {
    for (const LevelCell& cell : kLevelCells) {
        if (cell.level == level) {
            return cell.colour;
        }
    }
    return AppParam::ColorButtonClear;
}

// Gives -1 for a level without a column. initSetting uses the result as an array index, so it
// turns None into Middle first.
int columnOf(ApcLevel level) {
    for (int column = 0; column < 3; ++column) {
        if (kLevelCells[column].level == level) {
            return column;
        }
    }
    return -1;
}

constexpr int kRadioWidth = 120;
constexpr int kRadioHeight = 28;

}  // namespace

// Being the picture's delegate is what brings key selections to applyKeySelect. The level row is
// built once here; initSetting later only moves it and checks a button.
FunctionApcSettingController::FunctionApcSettingController(QWidget* pictureParent)
    : FunctionTabController(pictureParent) {
    keyboardView()->delegate = this;
    initDialogItem();
}

void FunctionApcSettingController::initDialogItem() {
    apcLevelRadio = platform::makeChild<QWidget>(keyboardView());
    apcLevelRadio->resize(3 * kRadioWidth, kRadioHeight);
    auto* group = platform::makeChild<QButtonGroup>(apcLevelRadio.data());
    for (int column = 0; column < 3; ++column) {
        auto* cell = platform::makeChild<ZTRadioButton>(apcLevelRadio.data());
        // Columns stand side by side: column 2 starts at x = 240 in a row 360 wide.
        cell->setGeometry(column * kRadioWidth, 0, kRadioWidth, kRadioHeight);
        cell->setText(Theme::localized(kLevelCells[column].titleKey));
        cell->setFont(platform::UiFont::system(15));
        cell->cell().attributedTitleColor = platform::toQColor(kLevelCells[column].colour, 1.0);
        cell->setFocusPolicy(Qt::NoFocus);
        group->addButton(cell, column);
        apcLevelCells[static_cast<std::size_t>(column)] = cell;
    }
    // idClicked comes from clicks and not from setChecked, so initSetting can check a button
    // without sending a level to the keyboard.
    QObject::connect(group, &QButtonGroup::idClicked, this,
                     [this](int column) { clickApcLevelRadio(column); });
}

// Without a main view controller menuView stays null; showMenuView tries again when the menu is
// asked for.
void FunctionApcSettingController::initMenuItem() {
    if (auto* main = IMainViewControllerQ2::current()) {
        menuView = TabDropDownMenu::make(*main, FunctionTab::ApcSetting,
                                         {FunctionItem::Separate, FunctionItem::Collective}, this);
    }
}

void FunctionApcSettingController::selectMenuRow(FunctionItem function) {
    if (TabMenuSettingItemView* row = TabDropDownMenu::rowOf(menuView, function)) {
        row->isSelect = true;
        row->update();
    }
}

void FunctionApcSettingController::initSetting() {
    // The menu belongs to the main view and menuView turns null when it is destroyed, so it may
    // have to be built again here.
    if (menuView == nullptr) {
        initMenuItem();
    }
    // The level row sits under the keys, in the picture's lower band.
    apcLevelRadio->move(40, keyboardView()->height() - 170);
    AppParam::keepingSettingsChanged([this] {
        TabDropDownMenu::clearRows(menuView);
        // Init differs from Separate, Collective and None, so setItemSelect below does not take
        // the restored mode for one already in force and return early.
        selectedMenuItem = FunctionItem::Init;
        const auto keyboard = KeyboardTabDevice::keyboard();
        ApcLevel level = keyboard ? keyboard->apcLevel : ApcLevel::None;
        // A keyboard with no level yet, or no keyboard at all, starts at Middle. This also keeps
        // columnOf from giving -1 as the index below.
        if (level == ApcLevel::None) {
            level = ApcLevel::Middle;
        }
        if (keyboard) {
            keyboard->apcLevel = level;
        }
        selectApcLevel = level;
        apcLevelCells[static_cast<std::size_t>(columnOf(level))]->setChecked(true);
        AppParam::paintColor = colourOf(level);
        // With false the mode's drawing is set up and the effect stopped, but no levels are sent
        // merely because the tab opened. selectApcLevel must already be set, as the paint colour
        // is taken from it.
        setItemSelect(AppParam::functionApcSettingSelect, false);
    });
}

void FunctionApcSettingController::closeMenuViews() {
    if (menuView != nullptr && menuView->isVisible()) {
        TabDropDownMenu::clearRows(menuView);
        menuView->hide();
    }
}

void FunctionApcSettingController::showMenuView() {
    if (menuView == nullptr) {
        initMenuItem();
        if (menuView == nullptr) {
            return;
        }
    }
    if (menuView->isVisible()) {
        menuView->hide();
        return;
    }
    // Old marks go first, so that the mode now in force is the one marked when the menu appears.
    TabDropDownMenu::clearRows(menuView);
    selectMenuRow(AppParam::functionApcSettingSelect);
    menuView->show();
    menuView->raise();
}

void FunctionApcSettingController::clickTabMenuItem(QWidget*, FunctionItem function) {
    if (function != FunctionItem::None) {
        setItemSelect(function, true);
    }
}

// In Separate mode a level is only the brush for the keys picked next, so nothing is sent here; in
// Collective mode it goes to the keyboard at once. Column 2 gives Low, and a column outside 0 to 2
// gives None with the clear colour.
void FunctionApcSettingController::clickApcLevelRadio(int column) {
    selectApcLevel = column >= 0 && column < 3 ? kLevelCells[column].level : ApcLevel::None;
    AppParam::paintColor = colourOf(selectApcLevel);
    redrawPicture();
    const auto keyboard = KeyboardTabDevice::keyboard();
    if (keyboard && selectedMenuItem == FunctionItem::Collective) {
        sendApcLevelCommand(*keyboard);
    }
}

// Updates the stored mode and the picture first and talks to the keyboard last, so the screen
// follows the choice even with no keyboard. Choosing the mode already in force does nothing and
// sends nothing again.
void FunctionApcSettingController::setItemSelect(FunctionItem selectMenu, bool fCommand) {
    if (selectMenu == selectedMenuItem) {
        return;
    }
    selectedMenuItem = selectMenu;
    AppParam::functionApcSettingSelect = selectMenu;
    apcLevelRadio->setVisible(selectMenu != FunctionItem::None);
    const bool chosen =
        selectMenu == FunctionItem::Separate || selectMenu == FunctionItem::Collective;
    AppParam::appCropMode =
        selectMenu == FunctionItem::Separate ? CropMode::AreaButton : CropMode::None;
    AppParam::keyDrawMode = selectMenu == FunctionItem::Separate ? KeyDrawFrom::ApcLevelSeparate
                            : selectMenu == FunctionItem::Collective
                                ? KeyDrawFrom::ApcLevelCollective
                                : KeyDrawFrom::None;
    AppParam::paintColor = chosen ? colourOf(selectApcLevel) : AppParam::kClear;
    if (chosen) {
        if (auto* main = IMainViewControllerQ2::current()) {
            main->setApcTabMenuSelectTitle(
                Theme::localized(std::string(toName(selectMenu))).toStdString());
        }
        selectMenuRow(selectMenu);
    }
    redrawPicture();
    const auto keyboard = KeyboardTabDevice::keyboard();
    // The running effect has to stop before levels are sent; if that fails, the levels are not
    // sent.
    if (!keyboard || !KeyboardTabDevice::succeeded(keyboard->stopEffect())) {
        return;
    }
    if (selectMenu == FunctionItem::None || !fCommand) {
        return;
    }
    // Marked changed only when the keyboard took the levels: a failed send
    // leaves nothing to store.
    if (sendApcLevelCommand(*keyboard)) {
        KeyboardTabDevice::markChanged();
    }
}

bool FunctionApcSettingController::sendApcLevelCommand(KeyboardEntry& keyboard) {
    if (selectedMenuItem == FunctionItem::Separate) {
        // The lambda yields a level for whatever key it is given, so keys not picked keep the
        // level they had.
        const auto levels = KeyboardTabDevice::perKeyList(
            keyboard.keytopList, ApcLevel::High,
            [](const KeytopEntry& key) { return std::optional(key.apcLevel); });
        keyboard.hidWait();
        if (!KeyboardTabDevice::succeeded(keyboard.CMD_SetOnPos_Indi(levels, true))) {
            return false;
        }
        // The entry's mode is recorded only after the command succeeded, so it keeps the last one
        // the keyboard accepted.
        keyboard.apcFunction = FunctionItem::Separate;
        return true;
    }
    if (selectedMenuItem == FunctionItem::Collective) {
        keyboard.hidWait();
        if (!KeyboardTabDevice::succeeded(keyboard.CMD_SetOnPos_AllKey(selectApcLevel))) {
            return false;
        }
        keyboard.apcFunction = FunctionItem::Collective;
        keyboard.apcLevel = selectApcLevel;
        // clickApcLevelRadio ignores the result and relies on the change being marked here.
        KeyboardTabDevice::markChanged();
        return true;
    }
    return false;
}

// In Separate mode the picked buttons take the current level and the whole list is sent; in
// Collective mode the one level is sent again, whichever keys were picked. Other modes, and
// Separate with level None, end without sending.
void FunctionApcSettingController::applyKeySelect(KeyboardView*) {
    const auto keyboard = KeyboardTabDevice::keyboard();
    if (!keyboard) {
        return;
    }
    if (selectedMenuItem == FunctionItem::Separate && selectApcLevel != ApcLevel::None) {
        for (KeytopEntry& key : keyboard->keytopList) {
            if (key.type == KeytopEntryType::Button && key.select) {
                key.apcLevel = selectApcLevel;
            }
        }
    } else if (selectedMenuItem != FunctionItem::Collective) {
        return;
    }
    if (sendApcLevelCommand(*keyboard)) {
        KeyboardTabDevice::markChanged();
    }
}

// Both views are refreshed together, since crop mode, draw mode and colour change as a set.
void FunctionApcSettingController::redrawPicture() {
    keyboardView()->keyboardCropView->update();
    keyboardView()->keyboardIlluminationView->update();
}

}  // namespace kalvero::q2
