/*
 * Assigns functions, media keys, shortcuts and custom key chords to six mouse buttons and shows
 * what each one holds. Choices travel from a menu through clickTabMenuItem to setItemSelect, which
 * swaps buttons 1 and 2, sets a function code or runs the chord capture; commonEnding then reads
 * the mouse again and refreshes the titles. Menus open from a short timer through pendingOpening_,
 * which holds a plain pointer to a menu, so allPopoverMenuClose must run before menus are replaced
 * or destroyed. initSetting builds the menus before it touches their rows.
 */
#include "q2app/FunctionTab/FunctionMButtonSettingController.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <span>

#include "CommonSource/Controls/ZTMenuPopoverWindow.h"
#include "CommonSource/Controls/ZTMenuView.h"
#include "CommonSource/Utility/AppUtil.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Controls/ZTSegmentedControl.h"
#include "q2app/Device/AppUtil.h"
#include "q2app/Dialog/DialogCustomKeySetting.h"
#include "q2app/FunctionTab/MouseTabDevice.h"
#include "q2app/FunctionTab/MouseTabLook.h"
#include "q2app/Utility/AppParam.h"
#include "q2app/Utility/IMainViewControllerQ2.h"

namespace kalvero::q2 {

namespace {

using F = FunctionItem;
using C = ButtonAssignCode;

// Pairs a menu function with the code the mouse stores. The menus are filled in table order, and
// assignCodeOf searches the same tables in the other direction, so a new row serves both.
struct Row {
    F function;
    C code;
};

// The function menu; DoubleClick only where the mouse takes custom keys.
constexpr Row kFunctionRows[] = {
    {F::LeftClick, C::Func_LClick},
    {F::RightClick, C::Func_RClick},
    {F::WheelClick, C::Func_WClick},
    {F::Forward, C::Func_Next},
    {F::Back, C::Func_Back},
    {F::DPICycle, C::Func_DpiUpCycle},
    {F::DPIUp, C::Func_DpiUp},
    {F::DPIDown, C::Func_DpiDown},
    {F::LEDColor, C::Func_LedColorChg},
    {F::LEDLuminance, C::Func_LedLiminChg},
    {F::DoubleClick, C::Func_DoubleClick},
};
// The multimedia menu has no Stop row.
constexpr Row kMultimediaRows[] = {
    {F::PlayOrPause, C::Muli_PlayPause},   {F::NextTrack, C::Muli_NextTrack},
    {F::PreviousTrack, C::Muli_PrevTrack}, {F::VolumeUp, C::Muli_VolumeUp},
    {F::VolumeDown, C::Muli_VolumeDown},   {F::Mute, C::Muli_Mute},
};
// The key menu; the last four rows depend on the layout and the firmware.
constexpr Row kKeyRows[] = {
    {F::Copy, C::Macro_MacCopy},
    {F::Cut, C::Macro_MacCut},
    {F::Paste, C::Macro_MacPaste},
    {F::Undo, C::Macro_MacUndo},
    {F::Redo, C::Macro_MacRedo},
    {F::CloseWindow, C::Macro_MacCloseWindow},
    {F::NextApp, C::Macro_MacBrowseNextApp},
    {F::PrevApp, C::Macro_MacBrowsePrevApp},
    {F::MoveBack, C::Macro_MacMoveBack},
    {F::MoveForward, C::Macro_MacMoveForward},
    {F::MoveForward2, C::Macro_MacMoveForward2},
    {F::CustomKey, C::Macro_CustomKey},
};
// Functions that no menu row offers but that stand for a code.
constexpr Row kOtherCodes[] = {
    {F::Stop, C::Muli_Stop},
    {F::ZenkakuHakaku, C::Macro_EnJpSwitch},
    {F::Macro1, C::Macro_MacroEditer1},
    {F::Macro2, C::Macro_MacroEditer2},
    {F::Macro3, C::Macro_MacroEditer3},
    {F::Macro4, C::Macro_MacroEditer4},
};

// Looks through the four tables and takes the first match. Rows that open a menu or swap buttons
// stand in none of them and give None, which setItemSelect handles separately.
ButtonAssignCode assignCodeOf(FunctionItem function) {
    for (const std::span<const Row> table :
         {std::span<const Row>(kFunctionRows), std::span<const Row>(kMultimediaRows),
          std::span<const Row>(kKeyRows), std::span<const Row>(kOtherCodes)}) {
        for (const Row& row : table) {
            if (row.function == function) {
                return row.code;
            }
        }
    }
    return C::None;
}

// Gives the plain number that the commands take and that buttonSettingList is compared with.
int code(ButtonAssignCode assignCode) {
    return static_cast<int>(rawValue(assignCode));
}

// A button holding this code takes its chord from customKeyList, so its title is built from that
// list.
constexpr int kMacroCode = 0x2C;
constexpr double kTitleRoom = 38;  // the control's width less this is the title's room
const QString kEllipsis = QString(QChar(0x2026));

// Drops the last character (a whole one: both halves of a surrogate pair).
void dropLastCharacter(QString& text) {
    // The length test comes first, so a text of one unit is never read before its start. An "A"
    // followed by a character outside the basic plane is three units long; two are removed and "A"
    // is left.
    const qsizetype length = text.size();
    const bool pair = length >= 2 && text.at(length - 1).isLowSurrogate() &&
                      text.at(length - 2).isHighSurrogate();
    text.chop(pair ? 2 : 1);
}

// The text key of button `number`'s name: "MButton1" … "MButton6".
std::string buttonKey(int number) {
    return "MButton" + std::to_string(number);
}

// The custom-key capture dialog, started from `keys`, kept in the main
// window's field while it runs so that an unplug ends it.
std::optional<std::vector<std::int64_t>> runCustomKeyDialog(std::vector<std::int64_t> keys) {
    // This pointer keeps the dialog alive until the function returns, even if the main window's
    // field is replaced while the dialog runs.
    const std::shared_ptr<DialogCustomKeySetting> dialog = DialogCustomKeySetting::loadUI();
    if (auto* main = IMainViewControllerQ2::current()) {
        main->dialogCustomKeySetting = dialog;
    }
    dialog->customKeyCodeList = std::move(keys);
    dialog->showCustomText();
    dialog->okButton->setEnabled(true);
    std::optional<std::vector<std::int64_t>> chord;
    // Only OK, code 1, yields a chord. Cancel and a run ended by closeAllWindow leave the result
    // empty, which callers must tell apart from an accepted list with no keys in it.
    dialog->runFromMainWindow(true, [&](int code) {
        if (code == 1) {
            chord = dialog->customKeyCodeList;
        }
    });
    return chord;
}

}  // namespace

// The capture is held as a replaceable function, with the real dialog as its default. The controls
// are built before the menus, because newMenu needs popoverView_ and the menu widths come from the
// buttons.
FunctionMButtonSettingController::FunctionMButtonSettingController(QWidget* pictureParent)
    : FunctionTabController(pictureParent), customKeyCapture(runCustomKeyDialog) {
    buildControls();
    MouseTabLook::singleShot(menuOpening_, 0.1, [this] {
        // The stored opening is taken out before it is called, so one request opens one menu. A
        // moved-from std::function has no specified content, hence the explicit reset.
        if (auto open = std::move(pendingOpening_)) {
            pendingOpening_ = nullptr;
            open();
        }
    });
}

// Stops a waiting opening and closes the popovers while the menus still exist.
FunctionMButtonSettingController::~FunctionMButtonSettingController() {
    allPopoverMenuClose();
}

// Sets starting positions only; initDialogItem later places the buttons that the mouse describes.
void FunctionMButtonSettingController::buildControls() {
    QWidget* view = keyboardView();
    // Stays hidden: newMenu takes its geometry for each menu it makes.
    popoverView_ = MouseTabLook::child<QWidget>(view, QRect(0, 0, 200, 38));
    popoverView_->hide();
    for (std::size_t i = 0; i < 6; ++i) {
        // Buttons 1 to 3 form the left column and 4 to 6 the right one. Index 4, which is button
        // 5, comes to x = 760 and y = 130.
        const int x = i < 3 ? 40 : 760;
        const int y = 40 + 90 * static_cast<int>(i % 3);
        buttonLabels_[i] = MouseTabLook::label(view, QRect(x, y, 200, 20));
        buttonMenus_[i] = MouseTabLook::child<ZTMenuView>(view, QRect(x, y + 24, 200, 30));
    }
    surfaceSwitch_ = MouseTabLook::child<ZTSegmentedControl>(view, QRect(400, 16, 200, 26));
    surfaceSwitch_->action = [this](int) { pushSarfaceSwitch(); };
    macroEnableSwitchLabel_ = MouseTabLook::label(view, QRect(400, 500, 200, 20));
    macroEnableSwitch_ = MouseTabLook::imageButton(view, QRect(400, 520, 200, 30));
}

// Numbers start at 1. Anything outside 1 to 6 gives null, as does a button whose menu has not been
// built yet.
TabMenuView* FunctionMButtonSettingController::buttonMenuView(int number) const {
    return number >= 1 && number <= 6 ? buttonMenuViews_[static_cast<std::size_t>(number - 1)].get()
                                      : nullptr;
}

ZTMenuView* FunctionMButtonSettingController::buttonMenu(int number) const {
    return number >= 1 && number <= 6 ? buttonMenus_[static_cast<std::size_t>(number - 1)]
                                      : nullptr;
}

// The layout comes from the product and vendor IDs. It decides the key table for chords, the rows
// of the key menu and the titles of some codes.
bool FunctionMButtonSettingController::isJis(const MouseEntry& mouse) {
    return AppUtil::isJisKeyboardLayout(mouse.productID(), mouse.vendorID());
}

// ---- Titles and key chords.

QString FunctionMButtonSettingController::getMenuStringFromKeyCode(int code, bool jis) {
    // Codes outside these ranges and the layout range have no title and give an empty string,
    // which updateButtonMenuTitle takes as a sign to leave the control alone.
    const bool titled = (code >= 0x01 && code <= 0x0B) || (code >= 0x11 && code <= 0x17) ||
                        (code >= 0x21 && code <= 0x2C) || (code >= 0x31 && code <= 0x38) ||
                        (code >= 0x41 && code <= 0x44);
    // These three codes have one title for each layout, so their key gets a suffix.
    const bool byLayout = code >= 0x39 && code <= 0x3B;
    if (!titled && !byLayout) {
        return {};
    }
    // The hex digits must be upper case but the prefix must not, so the whole key is raised and
    // the prefix put back: 0x2C becomes "MCode0x2c", "MCODE0X2C" and then "MCode0x2C". Code 0x3A
    // on a JIS layout ends as "MCode0x3A_JIS".
    QString key = QStringLiteral("MCode0x%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
    key.replace(QStringLiteral("MCODE0X"), QStringLiteral("MCode0x"));
    if (byLayout) {
        key += jis ? QStringLiteral("_JIS") : QStringLiteral("_US");
    }
    return MouseTabLook::localized(key.toStdString());
}

std::vector<std::int64_t> FunctionMButtonSettingController::customKeySettingToCustomKeyCodeList(
    int modifier, int keyCode, bool jis) {
    std::vector<std::int64_t> keys;
    // Each dictionary entry whose bit is set adds its key, so if two keys share a bit both are
    // listed.
    for (const auto& [macKey, bit] : AppParam::ModifierDict()) {
        if ((rawValue(bit) & modifier) != 0) {
            keys.push_back(macKey);
        }
    }
    // Zero means that the chord has modifiers only, or is empty.
    if (keyCode > 0) {
        for (const auto& [macKey, key] :
             jis ? AppParam::KeyCodeDict() : AppParam::KeyCodeUsDict()) {
            if (rawValue(key) == keyCode) {
                keys.push_back(macKey);
            }
        }
    }
    return keys;
}

std::pair<int, int> FunctionMButtonSettingController::customKeyCodeListToCustomKeySetting(
    const std::vector<std::int64_t>& keys, bool jis) {
    // Modifiers are combined, while of several ordinary keys the last one wins. Modifiers with
    // bits 1 and 2 plus one key give modifier 3 and that key's code; an empty list gives zero for
    // both, and keys in neither table are ignored.
    int modifier = 0;
    int keyCode = 0;
    const auto& table = jis ? AppParam::KeyCodeDict() : AppParam::KeyCodeUsDict();
    for (const std::int64_t key : keys) {
        if (const auto bit = AppParam::ModifierDict().find(key);
            bit != AppParam::ModifierDict().end()) {
            modifier |= static_cast<int>(rawValue(bit->second));
        } else if (const auto found = table.find(key); found != table.end()) {
            // The key table can also hold entries marked Modifier; they must not replace the
            // ordinary key already found.
            if (found->second != CustomKeyCode::Modifier) {
                keyCode = static_cast<int>(rawValue(found->second));
            }
        }
    }
    return {modifier, keyCode};
}

// Expects the four parts of a title: name, opening bracket, text and closing bracket. Only the
// last two are changed, and false means that the number of parts was wrong, not that the text was
// too long.
bool FunctionMButtonSettingController::adjustCustomKeyTitle(std::vector<QString>& L, double width) {
    if (L.size() != 4) {
        return false;
    }
    QString text = L[2];
    if (text.isEmpty()) {
        return true;
    }
    QFont font;
    font.setPixelSize(10);
    const QFontMetricsF metrics(font);
    bool shortened = false;
    while (true) {
        // The text must be narrower than the room; an exact fit still loses a character.
        if (width > metrics.horizontalAdvance(L[0] + L[1] + text + L[3])) {
            L[2] = text;
            return true;
        }
        // The ellipsis is added once, in front of the bracket, so that later measurements include
        // it. "(Screenshot)" that is too wide is next tried as "(Screensho…)", then "(Screensh…)".
        if (!shortened) {
            shortened = true;
            L[3] = kEllipsis + L[3];
        }
        dropLastCharacter(text);
        if (text.isEmpty()) {
            // Not even one character fits: the title keeps the ellipsis and
            // the closing bracket.
            L[2] = text;
            return true;
        }
    }
}

// ---- Building the controls and menus.

void FunctionMButtonSettingController::initDialogItem(const MouseEntry& mouse) {
    for (std::size_t i = 0; i < 6; ++i) {
        buttonLabels_[i]->setText(MouseTabLook::localized(buttonKey(static_cast<int>(i) + 1)));
        ZTMenuView* menu = buttonMenus_[i];
        // Buttons 1 and 2 start with the left and right click titles. The others stay empty until
        // updateButtonMenus has read the mouse.
        menu->title = i == 0   ? getMenuStringFromKeyCode(0x01, false)
                      : i == 1 ? getMenuStringFromKeyCode(0x02, false)
                               : QString();
        menu->fullTitle = menu->title;
        MouseTabLook::prepareMenuButton(menu, this);
    }
    for (const MButtonEntry& button : mouse.buttonList) {
        for (std::size_t i = 0; i < 6; ++i) {
            // Buttons are matched by name, "Button1" to "Button6". One that the mouse does not
            // list keeps the position from buildControls.
            if (button.name == "Button" + std::to_string(static_cast<int>(i) + 1)) {
                MouseTabLook::placeBelowMargin(buttonLabels_[i], button.margin);
                // The menu goes below its label: for a label 20 high the extra offset is 32.
                MouseTabLook::placeBelowMargin(buttonMenus_[i], button.margin,
                                               2 + buttonLabels_[i]->height() + 10);
            }
        }
    }
    // Mice without the newer functions have no surface choice, so the switch is hidden and
    // setItemSelect uses surface 0.
    const bool surfaces = mouse.isSupportNewFunction();
    surfaceSwitch_->setVisible(surfaces);
    if (surfaces) {
        surfaceSwitch_->setLabels(
            {MouseTabLook::localized("SurfaceA"), MouseTabLook::localized("SurfaceB")});
        macroEnableSwitchLabel_->setText(MouseTabLook::localized("RemapMacro"));
    }
    macroEnableSwitchLabel_->hide();
    macroEnableSwitch_->hide();
}

// The button number stored in the menu is how clickTabMenuItem later learns which button a choice
// is for. The top menu carries None.
std::shared_ptr<TabMenuView> FunctionMButtonSettingController::newMenu(ButtonNo buttonNo,
                                                                       TabMenuView* parentMenu,
                                                                       int width) {
    return std::make_shared<TabMenuView>(nullptr, popoverView_->geometry(), QPointF(0, 0), width,
                                         false, buttonNo, parentMenu);
}

void FunctionMButtonSettingController::addRow(TabMenuView& menu, FunctionItem function,
                                              ButtonAssignCode code, const QString& title,
                                              std::shared_ptr<TabMenuView> subMenu) {
    TabMenuEntry entry;
    entry.function = function;
    entry.sssignCode = code;
    entry.titile = title;
    // Must be read before subMenu is moved into the entry below.
    entry.hasSubMenu = subMenu != nullptr;
    // A row that opens a menu records the parent of the menu that holds it.
    entry.parentListView = subMenu ? menu.mParentMenu : nullptr;
    entry.subMenuListView = std::move(subMenu);
    menu.items.push_back(std::move(entry));
    // The rows are renewed after each added item, because the code elsewhere pairs rows() with
    // items by index.
    menu.updateMenu();
    menu.update();
}

// Each button gets a menu of its own, since a menu carries one button number and one parent.
std::shared_ptr<TabMenuView> FunctionMButtonSettingController::createFunctionMenu(
    ButtonNo buttonNo, TabMenuView* parentMenu, const MouseEntry& mouse) {
    auto menu = newMenu(buttonNo, parentMenu, buttonMenus_[1]->width());
    for (const Row& row : kFunctionRows) {
        if (row.function != F::DoubleClick || mouse.isSupportedCustomKeySetting()) {
            addRow(*menu, row.function, row.code, getMenuStringFromKeyCode(code(row.code), false));
        }
    }
    return menu;
}

std::shared_ptr<TabMenuView> FunctionMButtonSettingController::createMultiMediaMenu(
    ButtonNo buttonNo, TabMenuView* parentMenu) {
    auto menu = newMenu(buttonNo, parentMenu, buttonMenus_[1]->width());
    for (const Row& row : kMultimediaRows) {
        addRow(*menu, row.function, row.code, getMenuStringFromKeyCode(code(row.code), false));
    }
    return menu;
}

std::shared_ptr<TabMenuView> FunctionMButtonSettingController::createKeyMenu(
    ButtonNo buttonNo, TabMenuView* parentMenu, const MouseEntry& mouse) {
    auto menu = newMenu(buttonNo, parentMenu, buttonMenus_[1]->width());
    const bool jis = isJis(mouse);
    for (const Row& row : kKeyRows) {
        // A JIS layout gets MoveForward2 and the others MoveBack, never both; CustomKey needs
        // support in the mouse. Of the twelve rows, ten are therefore offered, or eleven with
        // CustomKey.
        const bool offered =
            (row.function == F::MoveBack && !jis) || (row.function == F::MoveForward2 && jis) ||
            (row.function == F::CustomKey && mouse.isSupportedCustomKeySetting()) ||
            (row.function != F::MoveBack && row.function != F::MoveForward2 &&
             row.function != F::CustomKey);
        if (offered) {
            addRow(*menu, row.function, row.code, getMenuStringFromKeyCode(code(row.code), jis));
        }
    }
    return menu;
}

// Takes a number from 1 to 6, while ButtonNo and the arrays count from 0. menuView_ must already
// exist, as it becomes the parent. Buttons 1 and 2 can only be swapped with each other; the rest
// choose from three submenus.
void FunctionMButtonSettingController::createButtomMenu(int number, const MouseEntry& mouse) {
    const auto index = static_cast<std::size_t>(number - 1);
    const ButtonNo buttonNo = static_cast<ButtonNo>(number - 1);
    auto menu = newMenu(buttonNo, menuView_.get(), buttonMenus_[index]->width());
    if (number <= 2) {
        addRow(*menu, number == 1 ? F::SwapButton2 : F::SwapButton1, C::None,
               MouseTabLook::localized(number == 1 ? "SwichToButton2" : "SwichToButton1"));
    } else {
        auto functions = createFunctionMenu(buttonNo, menu.get(), mouse);
        auto multimedia = createMultiMediaMenu(buttonNo, menu.get());
        auto keys = createKeyMenu(buttonNo, menu.get(), mouse);
        addRow(*menu, F::FunctionSwitching, C::None, MouseTabLook::localized("FunctionSwitching"),
               functions);
        addRow(*menu, F::Multimedia, C::None, MouseTabLook::localized("Multimedia"), multimedia);
        addRow(*menu, F::RegistKey, C::None, MouseTabLook::localized("RegistKey"), keys);
        // addRow received copies of the shared pointers, so the local ones are still valid here.
        for (TabMenuView* sub : {functions.get(), multimedia.get(), keys.get()}) {
            sub->delegate = this;
            sub->createPopover();
        }
    }
    menu->delegate = this;
    menu->createPopover();
    buttonMenuViews_[index] = std::move(menu);
}

void FunctionMButtonSettingController::initMenuItem(const MouseEntry& mouse) {
    // Comes before any menu is replaced, because a waiting opening would otherwise keep a pointer
    // to a destroyed one.
    allPopoverMenuClose();
    // Every selection of the tab comes here; menus with the same rows are
    // kept rather than built again, window by window.
    const MenuShape shape{isJis(mouse), mouse.isSupportedCustomKeySetting()};
    // Layout and custom-key support are the two things that change which rows exist or how they
    // are titled, so menus for an equal shape can be reused.
    if (menuView_ && menuShape_ == shape) {
        return;
    }
    menuShape_ = shape;
    const auto* window = IMainViewControllerQ2::current();
    const QWidget* tab = window ? window->tabView(FunctionTab::MButtonSetting) : nullptr;
    // The top menu is made first because the button menus take it as their parent; its own rows
    // come last because they need those menus. Without a tab to measure, the width is 160.
    menuView_ = newMenu(ButtonNo::None, nullptr, tab ? tab->width() - 1 : 160);
    for (int number = 1; number <= 6; ++number) {
        createButtomMenu(number, mouse);
    }
    for (int number = 1; number <= 6; ++number) {
        // Counts on from Button1, so Button1 to Button6 must have consecutive values in
        // FunctionItem.
        addRow(*menuView_, static_cast<F>(static_cast<int>(F::Button1) + number - 1), C::None,
               MouseTabLook::localized(buttonKey(number)),
               buttonMenuViews_[static_cast<std::size_t>(number - 1)]);
    }
    menuView_->delegate = this;
    menuView_->createPopover();
}

// ---- Opening and closing the menus.

bool FunctionMButtonSettingController::isShowing(const TabMenuView* menu) const {
    // A menu may have no popover, and a popover no window, so each step is tested before the next
    // is used.
    return menu && menu->popover && menu->popover->mPopoverWindow() &&
           menu->popover->mPopoverWindow()->isVisible();
}

void FunctionMButtonSettingController::allPopoverMenuClose() {
    // The timer is stopped first; otherwise a menu asked for a moment ago would still appear after
    // everything was closed.
    menuOpening_.stop();
    pendingOpening_ = nullptr;
    if (menuView_) {
        menuView_->closeAllPopover();
    }
    for (const auto& menu : buttonMenuViews_) {
        if (menu) {
            menu->closeAllPopover();
        }
    }
}

void FunctionMButtonSettingController::showMenu(TabMenuView& menu, QWidget* anchor,
                                                const QPointF& point) {
    // The window can disappear before the timer fires, so it is held by a pointer that turns null.
    // The menu is held by a plain one, which stays good because replacing or destroying menus goes
    // through allPopoverMenuClose.
    QPointer<QWidget> window = anchor->window();
    TabMenuView* target = &menu;
    pendingOpening_ = [target, window, point] {
        if (window && target->popover) {
            target->popover->displayPopoverInWindow(window, point, 1);
        }
    };
    menuOpening_.start();
}

void FunctionMButtonSettingController::showMenuView(bool) {
    // A second click on the tab closes the menu. Without menus there is nothing to open, but a
    // waiting opening is still dropped.
    if (!menuView_ || isShowing(menuView_.get())) {
        allPopoverMenuClose();
        return;
    }
    allPopoverMenuClose();
    for (auto* row : menuView_->rows()) {
        row->isSelect = false;
        row->update();
    }
    auto* window = IMainViewControllerQ2::current();
    QWidget* tab = window ? window->tabView(FunctionTab::MButtonSetting) : nullptr;
    if (!tab) {
        return;
    }
    // Under the tab, as the other tabs' menus hang: its top-left corner at the
    // tab's bottom-left one (the window's coordinates with y upwards).
    QWidget* top = tab->window();
    const QPoint corner = tab->mapTo(top, QPoint(0, tab->height()));
    // Qt counts y downwards from the top, so the value is turned over: in a window 700 high, a tab
    // ending at 60 gives y = 640.
    showMenu(*menuView_, tab, QPointF(corner.x(), top->height() - corner.y()));
}

void FunctionMButtonSettingController::clickMenu(ZTMenuView* id) {
    // The control's place in buttonMenus_ is also the place of its menu in buttonMenuViews_. An
    // unknown control is ignored.
    const auto found = std::find(buttonMenus_.begin(), buttonMenus_.end(), id);
    if (found == buttonMenus_.end()) {
        return;
    }
    TabMenuView* menu =
        buttonMenuViews_[static_cast<std::size_t>(found - buttonMenus_.begin())].get();
    if (!menu) {
        return;
    }
    if (isShowing(menu)) {
        menu->closeAllPopover();
        return;
    }
    // Closes the other buttons' menus and the top menu, so that one menu is open at a time.
    allPopoverMenuClose();
    QWidget* top = id->window();
    const QPoint bottomLeft = id->mapTo(top, QPoint(0, id->height()));
    showMenu(*menu, id, QPointF(bottomLeft.x(), top->height() - bottomLeft.y()));
}

void FunctionMButtonSettingController::enableMenuItem(bool isEnable) {
    if (!menuView_) {
        return;
    }
    auto rows = menuView_->rows();
    for (const F function :
         {F::ToSaveTheDevice, F::ToInitialSetting, F::CapsLkCtrl, F::FWUpdate, F::FolderSetting}) {
        // Both lengths are checked because rows and items are separate lists. A function with no
        // row in the menu is passed over.
        for (std::size_t i = 0; i < rows.size() && i < menuView_->items.size(); ++i) {
            if (menuView_->items[i].function == function) {
                rows[i]->isEnable = isEnable;
                if (!isEnable && function == F::CapsLkCtrl) {
                    rows[i]->isCheckDraw = false;
                }
                rows[i]->update();
                break;
            }
        }
    }
}

// ---- Choices.

void FunctionMButtonSettingController::clickTabMenuItem(QWidget* id, FunctionItem function) {
    // The menus go before the choice is carried out, since the custom-key choice runs a dialog.
    allPopoverMenuClose();
    auto* menu = dynamic_cast<TabMenuView*>(id);
    if (!menu) {
        return;
    }
    const auto rows = menu->rows();
    for (std::size_t i = 0; i < rows.size() && i < menu->items.size(); ++i) {
        if (menu->items[i].function == function) {
            rows[i]->isSelect = false;
            rows[i]->update();
            break;
        }
    }
    // Rows of the top menu belong to no button and merely lead to other menus, so they assign
    // nothing.
    if (menu->mButtonNo != ButtonNo::None) {
        setItemSelect(*menu, function, menu->mButtonNo, assignCodeOf(function));
    }
}

// Keeps the check marks in the menus of buttons 1 and 2 and both titles in step. When swapped,
// button 1 is titled with code 0x02 and button 2 with 0x01; updateButtonMenus relies on this and
// refreshes titles only from button 3 on.
void FunctionMButtonSettingController::setSwapMarks(bool swapped) {
    const std::pair<TabMenuView*, F> marks[] = {{buttonMenuView(1), F::SwapButton2},
                                                {buttonMenuView(2), F::SwapButton1}};
    for (const auto& [menu, function] : marks) {
        if (!menu) {
            continue;
        }
        const auto rows = menu->rows();
        for (std::size_t i = 0; i < rows.size() && i < menu->items.size(); ++i) {
            if (menu->items[i].function == function) {
                rows[i]->isCheckDraw = swapped;
                rows[i]->update();
            }
        }
    }
    buttonMenus_[0]->title = getMenuStringFromKeyCode(swapped ? 0x02 : 0x01, false);
    buttonMenus_[1]->title = getMenuStringFromKeyCode(swapped ? 0x01 : 0x02, false);
    for (ZTMenuView* control : {buttonMenus_[0], buttonMenus_[1]}) {
        control->fullTitle = control->title;
        control->update();
    }
}

// The present state is read from the row's check mark, and the opposite is asked for: a checked
// row sends 0, an unchecked one sends 1. If the command succeeds, commonEnding sets the marks
// again from what the mouse reports.
AppError FunctionMButtonSettingController::swapButtons(TabMenuView& menu, FunctionItem function,
                                                       MouseEntry& mouse) {
    bool checked = false;
    const auto rows = menu.rows();
    for (std::size_t i = 0; i < rows.size() && i < menu.items.size(); ++i) {
        if (menu.items[i].function == function) {
            checked = rows[i]->isCheckDraw;
            break;
        }
    }
    setSwapMarks(!checked);
    return mouse.CMD_SetBtn12Setting(checked ? 0 : 1);
}

// Valid for buttons 3 to 6. customKeyList begins at button 3 while buttonSettingList begins at
// button 1, so button 5 uses index 2 in the first and index 4 in the second. cancelled tells the
// caller that there is nothing to report or refresh.
AppError FunctionMButtonSettingController::assignCustomKey(int buttonNo, int surface,
                                                           MouseEntry& mouse, bool& cancelled) {
    const bool jis = isJis(mouse);
    const auto& entry = mouse.customKeyList[static_cast<std::size_t>(surface)]
                                           [static_cast<std::size_t>(buttonNo - 3)];
    // The capture starts from the chord the button holds now. With no capture function set, the
    // result counts as a cancel.
    const std::optional<std::vector<std::int64_t>> keys =
        customKeyCapture ? customKeyCapture(customKeySettingToCustomKeyCodeList(entry.modifier,
                                                                                entry.keyCode, jis))
                         : std::nullopt;
    // The capture runs the program's events: the mouse may have gone meanwhile.
    if (!keys || MouseTabDevice::openMouse().get() != &mouse) {
        cancelled = true;
        return AppError::NoError;
    }
    const auto [modifier, keyCode] = customKeyCodeListToCustomKeySetting(*keys, jis);
    // The chord is sent before the button's code, so the button does not switch to a custom key
    // while the mouse still holds the old chord.
    if (mouse.CMD_SetCustomKeysSetting(buttonNo - 1, modifier, keyCode) != AppError::NoError) {
        // A refused chord ends the choice without a report.
        cancelled = true;
        return AppError::NoError;
    }
    // A button already on a custom key needs only the new chord, so the second command is left
    // out.
    if (mouse.buttonSettingList[static_cast<std::size_t>(surface)]
                               [static_cast<std::size_t>(buttonNo - 1)] == kMacroCode) {
        return AppError::NoError;
    }
    return mouse.CMD_SetBtnFuncSetting(buttonNo - 1, kMacroCode);
}

void FunctionMButtonSettingController::setItemSelect(TabMenuView& menu, FunctionItem function,
                                                     ButtonNo buttonNo,
                                                     ButtonAssignCode assignCode) {
    const auto mouse = MouseTabDevice::openMouse();
    if (!mouse) {
        return;
    }
    // Buttons are counted by position: ButtonNo's raw value 0 is button 1.
    const int number = static_cast<int>(rawValue(buttonNo)) + 1;
    // Swapping is handled before the test for None below, because the swap rows have no code and
    // would be dropped there.
    if (number <= 2) {
        commonEnding(swapButtons(menu, function, *mouse));
        return;
    }
    if (assignCode == C::None) {
        return;
    }
    for (auto* row : menu.rows()) {
        row->mouseInView = false;
        row->isSelect = false;
        row->isCheckDraw = false;
        row->update();
    }
    // Settings are kept for each surface; a mouse without the choice uses the first set.
    const int surface =
        mouse->isSupportNewFunction() ? static_cast<int>(rawValue(mouse->mapSurface)) : 0;
    const int device = code(assignCode);
    if (assignCode != C::Macro_CustomKey) {
        // Choosing what the button already does sends nothing. Button 4 is looked up, and sent, as
        // index 3.
        if (mouse->buttonSettingList[static_cast<std::size_t>(surface)]
                                    [static_cast<std::size_t>(number - 1)] == device) {
            return;
        }
        commonEnding(mouse->CMD_SetBtnFuncSetting(number - 1, device));
        return;
    }
    bool cancelled = false;
    const AppError result = assignCustomKey(number, surface, *mouse, cancelled);
    // After a cancel or a refused chord neither the refresh nor commandDone is run.
    if (!cancelled) {
        commonEnding(result);
    }
}

// Titles are refreshed only after success, so they show what the mouse now holds; commandDone
// receives the result in both cases.
void FunctionMButtonSettingController::commonEnding(AppError result) {
    if (result == AppError::NoError) {
        updateButtonMenus();
    }
    MouseTabDevice::commandDone(result);
}

void FunctionMButtonSettingController::pushSarfaceSwitch() {
    // A menu left open would belong to the surface being left, so it is closed first.
    allPopoverMenuClose();
    const auto mouse = MouseTabDevice::openMouse();
    if (!mouse) {
        return;
    }
    const MouseMapSurface wanted = surfaceSwitch_->selectedSegment() == 1
                                       ? MouseMapSurface::B_Surface
                                       : MouseMapSurface::A_Surface;
    // Choosing the surface already in force sends no command.
    if (wanted == mouse->mapSurface) {
        return;
    }
    const AppError result = mouse->CMD_SetABSurface(static_cast<int>(rawValue(wanted)));
    MouseTabDevice::commandDone(result);
    if (result == AppError::NoError) {
        updateButtonMenus();
    } else {
        // The control has already moved when this runs, so after a failure it is put back to the
        // surface the mouse is still on.
        surfaceSwitch_->setSelectedSegment(static_cast<int>(rawValue(mouse->mapSurface)));
    }
}

// ---- Showing the mouse.

void FunctionMButtonSettingController::updateButtonMenuTitle(ZTMenuView* control, int surface,
                                                             int index, MouseEntry& mouse) {
    // The index counts from 0 and must be 2 to 5, because the custom-key list has no entries for
    // the first two buttons.
    const int assigned =
        mouse.buttonSettingList[static_cast<std::size_t>(surface)][static_cast<std::size_t>(index)];
    const bool jis = isJis(mouse);
    const QString name = getMenuStringFromKeyCode(assigned, jis);
    // A code without a title leaves the control with its earlier text.
    if (name.isEmpty()) {
        return;
    }
    control->customKeyText = false;
    QString text;
    QString tip;
    // The four macro codes map to slots 0 to 3, so 0x43 reads slot 2.
    if (assigned >= 0x41 && assigned <= 0x44) {
        std::string macroName;
        std::vector<std::uint16_t> events;
        // If the name cannot be read, the array is not asked for. A failure is reported but does
        // not stop the title, which falls back to the untitled text when no name came.
        if (mouse.CMD_GetMacroName(assigned - 0x41, macroName) != AppError::NoError ||
            mouse.CMD_GetMacroArray(assigned - 0x41, events) != AppError::NoError) {
            MouseTabDevice::reportFailure();
        }
        text = macroName.empty() ? MouseTabLook::localized("MacroUntitled")
                                 : QString::fromStdString(macroName);
        // The tip puts brackets round the untitled text, which sets it apart from a macro that
        // really has that name.
        tip = macroName.empty() ? QStringLiteral("(") + text + QStringLiteral(")") : text;
    } else if (assigned == kMacroCode) {
        const auto& key = mouse.customKeyList[static_cast<std::size_t>(surface)]
                                             [static_cast<std::size_t>(index - 2)];
        std::vector<std::int64_t> keys =
            customKeySettingToCustomKeyCodeList(key.modifier, key.keyCode, jis);
        text = QString::fromStdString(kalvero::AppUtil::showCustomText(keys, jis));
        tip = text;
    } else {
        // An ordinary function shows just its name, and a tip left from an earlier macro or chord
        // is cleared.
        control->title = name;
        control->fullTitle = name;
        control->setToolTip(QString());
        control->update();
        return;
    }
    control->setToolTip(tip);
    std::vector<QString> parts{name, QStringLiteral("("), text, QStringLiteral(")")};
    // The full title is put together before the next call, which shortens the parts in place. A
    // control 200 wide leaves 162 for the visible title.
    control->fullTitle = parts[0] + parts[1] + parts[2] + parts[3];
    adjustCustomKeyTitle(parts, control->width() - kTitleRoom);
    control->title = parts[0] + parts[1] + parts[2] + parts[3];
    control->customKeyText = true;
    control->update();
}

void FunctionMButtonSettingController::updateButtonMenus() {
    const auto mouse = MouseTabDevice::openMouse();
    if (!mouse) {
        return;
    }
    // The settings are read from the mouse each time, so the titles do not depend on what this tab
    // last sent. A skipped read leaves the controls as they are without a report; other failures
    // are reported.
    const AppError read = MouseTabDevice::readSettings(*mouse);
    if (read != AppError::NoError) {
        if (read != AppError::Skipped) {
            MouseTabDevice::reportFailure();
        }
        return;
    }
    const int surface = static_cast<int>(rawValue(mouse->mapSurface));
    // Button 1 holding code 2, the right click, is what shows that the two buttons are swapped.
    setSwapMarks(mouse->buttonSettingList[static_cast<std::size_t>(surface)][0] == 2);
    for (int index = 2; index < 6; ++index) {
        updateButtonMenuTitle(buttonMenus_[static_cast<std::size_t>(index)], surface, index,
                              *mouse);
    }
    surfaceSwitch_->setSelectedSegment(surface);
    macroEnableSwitch_->setChecked(mouse->macroEnable);
}

void FunctionMButtonSettingController::initSetting() {
    AppParam::keepingSettingsChanged([this] {
        AppParam::paintColor = AppParam::kClear;
        const auto mouse = MouseTabDevice::openMouse();
        // Without a mouse the controls stay as they were; the paint colour has been cleared
        // already.
        if (!mouse) {
            return;
        }
        initDialogItem(*mouse);
        // Must come before the loop over the rows, which uses menuView_ without a test. The titles
        // are refreshed last, once the controls exist and the key-code status has been loaded.
        initMenuItem(*mouse);
        mouse->loadDeviceStatus(DeviceParamPart::KeyCodeChangeStatus);
        for (auto* row : menuView_->rows()) {
            row->mouseInView = false;
            row->isSelect = false;
            row->isCheckDraw = false;
            row->update();
        }
        enableMenuItem(true);
        updateButtonMenus();
    });
}

// Also drops an opening that is still waiting, which would otherwise show a menu after the tab has
// been left.
void FunctionMButtonSettingController::viewWillDisappear() {
    allPopoverMenuClose();
}

}  // namespace kalvero::q2
