/*
 * Builds the pop-up menu of the more button afresh for each click and carries out the row that was
 * chosen. A click creates the menu, lays the pop-over mask and shows the menu a moment later; the
 * menus name the controller as their delegate, and clickTabMenuItem here then opens a dialog or a
 * web page or applies the keymap. Dialogs are kept in one field per kind, and the settings dialog
 * has its own path outside the menu. Because nothing is reused between clicks, the rows match the
 * keyboard connected at that time.
 */
#include "q3app/MoreMenu.h"

#include <QTimer>

#include "CommonSource/Controls/MainView.h"
#include "CommonSource/Controls/PopoverMaskView.h"
#include "CommonSource/Controls/TabMenuSettingItemView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/Controls/ZTHeaderBarView.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTMenuPopover.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Device/MacKeymapExecutor.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/UiParts/AppUtilImages.h"
#include "platform/core/TimerInterval.h"
#include "platform/ui/DisplaySystem.h"
#include "platform/ui/Placement.h"
#include "platform/ui/UrlOpener.h"
#include "q3app/DeviceConnection.h"
#include "q3app/DevicePollingLoop.h"
#include "q3app/KeyboardView/KeyboardViewController.h"
#include "q3app/MainViewController.h"
#include "q3app/MainWindow.h"
#include "q3app/MainWindowBuilder.h"

namespace kalvero::q3 {

namespace {

// The pop-up menus are this much wider than the more button.
constexpr int kMenuExtraWidth = 150;
constexpr double kMoreMenuDelay = 0.1;

}  // namespace

MoreMenu::MoreMenu(MainViewController& main, const MainWindowViews& views,
                   DevicePollingLoop& polling)
    : main_(main), views_(views), polling_(polling) {}

// Reads the current geometry of the hidden popoverView and the more button, so the window must
// have been laid out before. With the 36 point header button the menu is 36 + 150 = 186 wide.
std::unique_ptr<TabMenuView> MoreMenu::makeMenu(ButtonNo buttonNo, TabMenuView* parentMenu) {
    return std::make_unique<TabMenuView>(
        views_.mainView, views_.popoverView->geometry(), QPointF(0, 0),
        views_.moreButton->width() + kMenuExtraWidth, false, buttonNo, parentMenu);
}

// The menu is updated after every row, so a change made to an entry afterwards needs another
// updateMenu. An icon that is not found leaves the row without one.
void MoreMenu::appendRow(TabMenuView& menu, FunctionItem function, const char* titleKey,
                         const char* icon) {
    TabMenuEntry entry;
    entry.function = function;
    entry.titile = Theme::localized(titleKey);
    if (icon != nullptr) {
        if (auto image = AppUtil::getImageLightOrDark(icon)) {
            entry.leftIcon = *image;
        }
    }
    entry.parentListView = menu.mParentMenu;
    menu.items.push_back(std::move(entry));
    menu.updateMenu();
}

// Row i is taken to show item i, and the loop stops at the shorter of the two lists. It changes
// only rows that already exist, so call it after the rows were appended; a function without a row
// is ignored.
void MoreMenu::setRowEnabled(TabMenuView& menu, FunctionItem function, bool enabled) {
    const auto rows = menu.rows();
    for (std::size_t i = 0; i < rows.size() && i < menu.items.size(); ++i) {
        if (menu.items[i].function == function) {
            rows[i]->isEnable = enabled;
            rows[i]->update();
        }
    }
}

std::shared_ptr<TabMenuView> MoreMenu::createAccessoryMenu(ButtonNo buttonNo,
                                                           TabMenuView* parentMenu) {
    std::shared_ptr<TabMenuView> menu = makeMenu(buttonNo, parentMenu);
    appendRow(*menu, FunctionItem::MainAccessorySubKeySpacer, "MainKeySpacer");
    const auto keyboard = DeviceConnection::connectedKeyboard();
    // The keymap row depends on the series of the keyboard connected while the menu is being
    // built; with no keyboard it is left out.
    if (keyboard && keyboard->keyboardSeries == Q3_KeyboardSeries::Q4) {
        appendRow(*menu, FunctionItem::MainAccessorySubMacKeymap, "MainMacKeymap");
    }
    appendRow(*menu, FunctionItem::MainAccessorySubPrint, "MainPrintPanelSheet");
    menu->delegate = &main_;
    menu->createPopover();
    if (!AppParam::KeyboardTopPanelCustomSupport) {
        setRowEnabled(*menu, FunctionItem::MainAccessorySubPrint, false);
    }
    return menu;
}

// Replaces the menu of the previous click. The accessory menu is made before its row exists,
// because the row's entry has to point to it, and it gets the new menu as its parent.
void MoreMenu::createButtomMenu() {
    otherMenuView_ = makeMenu(ButtonNo::None, nullptr);
    TabMenuView& menu = *otherMenuView_;
    const std::shared_ptr<TabMenuView> accessory = createAccessoryMenu(ButtonNo::None, &menu);
    appendRow(menu, FunctionItem::MainProfileManager, "MainProfileManager");
    appendRow(menu, FunctionItem::MainAccessorySettings, "MainAccessorySettings");
    // back() is the accessory row only until the next appendRow, so the submenu is attached here.
    // appendRow had already updated the menu without it, hence the extra updateMenu.
    menu.items.back().hasSubMenu = true;
    menu.items.back().subMenuListView = accessory;
    menu.updateMenu();
    appendRow(menu, FunctionItem::MainResetSettings, "MainResetSettings");
    appendRow(menu, FunctionItem::MainOpenSupprotPage, "MainOpenSupprotPage",
              "icon_question-01.png");
    menu.delegate = &main_;
    menu.createPopover();
    // Without an enabled device the rows that work on the keyboard are greyed out, while the
    // support page stays available.
    if (!AppParam::device()->isEnable()) {
        setRowEnabled(menu, FunctionItem::MainProfileManager, false);
        setRowEnabled(menu, FunctionItem::MainAccessorySettings, false);
        setRowEnabled(menu, FunctionItem::MainResetSettings, false);
        setRowEnabled(menu, FunctionItem::MainOpenSupprotPage, true);
    }
}

// Gives the middle of the more button's lower edge. In a 1280 by 820 window the button lies at x
// 1096, y 10 with a size of 36, so the anchor is (1096 + 18, 820 - 46) = (1114, 774).
QPointF MoreMenu::moreMenuAnchor() const {
    const QRect header = views_.mainHeaderView->geometry();
    const QRect more = views_.moreButton->geometry();
    // Window coordinates with y upwards, as the pop-over takes them.
    const double height = views_.baseWindow->height();
    QPointF anchor(header.x() + more.x() + more.width() / 2.0,
                   height - (header.y() + more.y() + more.height()));
    // Keep the menu inside the visible frame of the window's screen. On
    // Wayland the window's place on it is not known; the window system
    // keeps the pop-up on the screen itself.
    if (platform::DisplaySystem::isWayland()) {
        return anchor;
    }
    const QRectF visible = platform::Placement::visibleFrame(views_.baseWindow);
    const QPointF screen = platform::Placement::frame(*views_.baseWindow).topLeft() + anchor;
    // Only the right edge is checked. With the window's left edge at 300 and the visible frame
    // ending at 1440, the overflow is 300 + 1114 + 186 - 1440 = 160; the anchor moves left by 170,
    // and the menu's reckoned right edge is 1430, 10 inside the frame.
    const double overflow = screen.x() + more.width() + kMenuExtraWidth - visible.right();
    if (overflow > 0) {
        anchor.rx() -= overflow + 10;
    }
    return anchor;
}

void MoreMenu::buttonMoreClick() {
    createButtomMenu();
    const QPointF anchor = moreMenuAnchor();
    otherMenuView_->closeAllPopover();
    // The mask has to be laid before its pointer is handed to the menu on the next line.
    main_.setPopoverMask(true);
    otherMenuView_->popoverMaskView = main_.popoverMaskView();
    // The controller is the timer's context object, so the callback is dropped if the controller
    // is destroyed during the delay.
    QTimer::singleShot(platform::timerInterval(kMoreMenuDelay), &main_, [this, anchor] {
        // The menu or the mask may have gone during the delay, for example through a click on the
        // mask; then nothing is shown.
        if (otherMenuView_ && main_.popoverMaskView()) {
            otherMenuView_->popover->displayPopoverInWindow(views_.baseWindow, anchor, 1,
                                                            main_.popoverMaskView());
        }
    });
}

void MoreMenu::clickTabMenuItem(FunctionItem function) {
    // Goes through the mask's click handler before anything opens, also for functions that no case
    // below handles.
    main_.mouseDownPopoverMaskView(nullptr);
    switch (function) {
        case FunctionItem::MainProfileManager:
            runMainDialog(dialogProfile_, MainDialog::ProfileManager);
            break;
        case FunctionItem::MainResetSettings:
            // Only the result 1 marks the settings as changed. runMainDialog returns 0 when there
            // was no dialog to run, so that case leaves the flag as it was.
            if (runMainDialog(dialogDeviceReset_, MainDialog::DeviceReset) == 1) {
                main_.setKeyboardSettingsChanged(true);
            }
            break;
        case FunctionItem::MainOpenSupprotPage:
            platform::UrlOpener::openWebAddress(Theme::localized("MainOpenSupprotPageUrl"));
            break;
        case FunctionItem::MainAccessorySubKeySpacer:
            runMainDialog(dialogAccessorySettings_, MainDialog::AccessorySettings);
            break;
        case FunctionItem::MainAccessorySubMacKeymap:
            applyMacKeymap();
            break;
        case FunctionItem::MainAccessorySubPrint:
            // The flag is up only while the print dialog runs, and it is taken back as well when
            // no dialog could be made.
            AppParam::sendBuffTimeoutLoopFourceWait = true;
            runMainDialog(dialogPrint_, MainDialog::Print);
            AppParam::sendBuffTimeoutLoopFourceWait = false;
            break;
        default:
            break;
    }
}

// The mask is removed before the answer is looked at, so declining clears it too. The keyboard is
// fetched after the message box has closed, since it may have been unplugged while the question
// was open.
void MoreMenu::applyMacKeymap() {
    const int response = AppUtil::messageBox("MacKeymapExec", "OK", "MsgCancel");
    main_.removeMaskView();
    const auto keyboard = DeviceConnection::connectedKeyboard();
    if (response == 0 || !keyboard) {
        return;
    }
    // The background reads pause so that they do not mix with the executor's traffic to the same
    // keyboard.
    polling_.stopDevicePolling();
    MacKeymapExecutor().execute(*keyboard);
    polling_.startDevicePolling();
    main_.setKeyboardSettingsChanged(true);
    views_.keyboardViewController->updateView();
}

// Makes a new dialog for each run, with the device name and hardware number shown at that moment.
// The field is what the rest of the program sees. Returns the dialog's result, or 0 if there is no
// dialog or it has no window.
int MoreMenu::runMainDialog(std::shared_ptr<ThemedDialog>& field, MainDialog kind) {
    field =
        MainDialogFactory::make(kind, MainDialogOpener{[this] { main_.initControlPanel(); },
                                                       main_.nowDeviceName, main_.nowHardNumber});
    // The row can be chosen again while its dialog is up, which puts a new
    // dialog in the field; this run keeps its own dialog until it has ended.
    const std::shared_ptr<ThemedDialog> dialog = field;
    if (!dialog || dialog->window() == nullptr) {
        return 0;
    }
    return dialog->runFromMainWindow(true);
}

// Unlike runMainDialog, this places the dialog, lays the mask and closes the window itself.
void MoreMenu::settingsMenu_Click() {
    MainDialogOpener opener;
    opener.keyboardViewController = views_.keyboardViewController;
    opener.mainView = views_.mainView;
    dialogSettings_ = MainDialogFactory::make(MainDialog::Settings, opener);
    // Held here for the same reason as in runMainDialog.
    const std::shared_ptr<ThemedDialog> dialog = dialogSettings_;
    if (!dialog || dialog->window() == nullptr) {
        return;
    }
    const QRectF main = platform::Placement::frame(*views_.baseWindow);
    dialog->initPosition =
        platform::Placement::centredBelowTop(main, QSizeF(dialog->window()->size()), 80);
    // The mask comes after the early return above, which would otherwise leave the main window
    // covered.
    main_.setDialogMask(true);
    dialog->runModal();
    // Whatever the dialog ended with, the pictures show as they now are.
    views_.keyboardViewController->updateView();
    views_.mainView->update();
    // The dialog is closed before the mask goes, so the main window stays covered as long as the
    // dialog is up.
    dialog->closeWindow();
    main_.removeMaskView();
}

}  // namespace kalvero::q3
