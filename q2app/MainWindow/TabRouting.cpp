/*
 * Keeps the tab rows, the setting controllers and the device picture in step with the selected
 * tab. A click is translated to a FunctionTab and goes through selectFunctionTab, which marks the
 * row, swaps the controller and shows its picture. The selection itself lives in
 * AppParam::functionTabSelect, and the type of AppParam::device() decides which row and
 * controllers apply, so a device must be set before tabs are selected. When a device goes, the
 * current tab is remembered in beforeTab_ and restored at the next connection. Mouse pictures are
 * put in on first showing.
 */
#include "q2app/MainWindow/TabRouting.h"

#include <QTimer>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/KeyboardErrorView.h"
#include "CommonSource/Controls/TabMenuSettingView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Device/IDeviceEntry.h"
#include "CommonSource/XML/MouseProfile.h"
#include "platform/ui/ImageLibrary.h"
#include "q2app/Controls/MainTabView.h"
#include "q2app/Controls/TabMenuView.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Controls/ZTIconButton.h"
#include "q2app/FunctionTab/FunctionApcSettingController.h"
#include "q2app/FunctionTab/FunctionGamingSettingController.h"
#include "q2app/FunctionTab/FunctionMButtonSettingController.h"
#include "q2app/FunctionTab/FunctionMLedSettingController.h"
#include "q2app/FunctionTab/FunctionMOtherSettingController.h"
#include "q2app/FunctionTab/FunctionMSensorSettingController.h"
#include "q2app/FunctionTab/FunctionOtherSettingController.h"
#include "q2app/KeyboardView/KeyboardView.h"
#include "q2app/MainWindow/MainDialogFactory.h"
#include "q2app/MainWindow/MainWindowBuilder.h"
#include "q2app/Utility/IMainViewControllerQ2.h"

namespace kalvero::q2 {

namespace {

// The mouse's tabs in their row's order.
constexpr FunctionTab kMouseTabs[] = {FunctionTab::MButtonSetting, FunctionTab::MLedSetting,
                                      FunctionTab::MSensorSetting, FunctionTab::MOtherSetting};

// The position of a tab in the connected device's tab row.
int tabPosition(FunctionTab tab) {
    // Positions count from 1, and keyboard and mouse tabs share the numbers, so a result means
    // something only together with the device type. 0 stands for a tab in neither row, such as
    // None.
    switch (tab) {
        case FunctionTab::ApcSetting:
        case FunctionTab::LedSetting:
        case FunctionTab::MButtonSetting:
            return 1;
        case FunctionTab::GamingSetting:
        case FunctionTab::MLedSetting:
            return 2;
        case FunctionTab::OtherSetting:
        case FunctionTab::MSensorSetting:
            return 3;
        case FunctionTab::MOtherSetting:
            return 4;
        default:
            return 0;
    }
}

void setTabState(MainTabView& tab, TabStatus status, TabGradient gradient) {
    tab.tabGradient = gradient;
    tab.setTabStatus(status);
    tab.update();
}

// Sets the tab view's two flags to the same value and asks for a repaint.
void enableTab(MainTabView& tab, bool enabled) {
    tab.tabEnabled = enabled;
    tab.enable = enabled;
    tab.update();
}

}  // namespace

// The seven setting tabs; their pictures live in the window's picture area.
struct TabRouting::Tabs {
    // The controllers share one parent for their pictures, so the pictures lie on top of each
    // other and selectFunctionTab has to hide the old one when it changes tab.
    explicit Tabs(QWidget* pictures)
        : apcSettingContoller(pictures),
          gamingSettingController(pictures),
          otherSettingController(pictures),
          mouseButtonSettingController(pictures),
          mouseSensorSettingController(pictures),
          mouseLedSettingController(pictures),
          mouseOtherSettingController(pictures) {}

    FunctionApcSettingController apcSettingContoller;
    FunctionGamingSettingController gamingSettingController;
    FunctionOtherSettingController otherSettingController;
    FunctionMButtonSettingController mouseButtonSettingController;
    FunctionMSensorSettingController mouseSensorSettingController;
    FunctionMLedSettingController mouseLedSettingController;
    FunctionMOtherSettingController mouseOtherSettingController;
};

TabRouting::TabRouting(IMainViewControllerQ2& window, const MainWindowViews& views)
    : window_(window), views_(views), tabs_(std::make_unique<Tabs>(views.pictureParent)) {
    // The lambda holds this, which is sound because the controller storing it belongs to tabs_ and
    // goes with this object. The window's dialog field is looked up at each capture, not when the
    // lambda is made.
    tabs_->mouseButtonSettingController.customKeyCapture = [this](std::vector<std::int64_t> keys) {
        return MainDialogFactory::captureCustomKey(window_.dialogCustomKeySetting, std::move(keys));
    };
}

void TabRouting::selectFirstTab(FunctionTab tab) {
    // The window opens on the APC tab's picture; another tab's hides it.
    currentKeyboardView_ = tabs_->apcSettingContoller.keyboardView();
    selectFunctionTab(tab);
}

// Defined here because Tabs is complete only in this file, and destroying the unique_ptr needs the
// complete type.
TabRouting::~TabRouting() = default;

KeyboardView* TabRouting::currentKeyboardView() const {
    // The guarded pointer yields null once the view has been destroyed, so callers must check the
    // result.
    return currentKeyboardView_.data();
}

void TabRouting::initializeTabSetting() {
    // One line per tab: caption is a key for Theme::localized, icon is the middle part of two
    // picture names, and menu says whether the tab gets the triangle. Rows with menu set need a
    // matching branch in clickTabMenuIcon.
    struct Row {
        MainTabView* view;
        FunctionTab function;
        const char* caption;
        const char* icon;
        bool menu;
    };
    const Row rows[] = {
        {views_.apcTabView, FunctionTab::ApcSetting, "APC", "APC TAB", true},
        {views_.keylockTabView, FunctionTab::GamingSetting, "KeyLock", "Key Lock TAB", false},
        {views_.settingTabView, FunctionTab::OtherSetting, "OtherSetting", "Setting", true},
        {views_.mouseButtonTabView, FunctionTab::MButtonSetting, "ButtonTabCaption", "Button TAB",
         true},
        {views_.mouseLedTabView, FunctionTab::MLedSetting, "LEDTabCaption", "LED TAB", false},
        {views_.mouseSensorTabView, FunctionTab::MSensorSetting, "SensorTabCaption", "Sensor TAB",
         false},
        {views_.mouseOtherTabView, FunctionTab::MOtherSetting, "OtherSetting", "Setting", true},
    };
    // A picture that cannot be found becomes a null QImage here and for the icons below, so the
    // setup carries on without it.
    const QImage triangle =
        platform::ImageLibrary::themed("TriangleDown.png", true).value_or(QImage());
    for (const Row& row : rows) {
        MainTabView& tab = *row.view;
        tab.setFunction(row.function);
        tab.title = Theme::localized(row.caption);
        tab.delegate = this;
        // "APC TAB" gives "TAB_Icon_APC TAB active.png" and "TAB_Icon_APC TAB not active.png"; the
        // spaces are part of the names.
        const std::string icon = std::string("TAB_Icon_") + row.icon;
        tab.activeIcon =
            platform::ImageLibrary::themed(icon + " active.png", true).value_or(QImage());
        tab.notActiveIcon =
            platform::ImageLibrary::themed(icon + " not active.png", true).value_or(QImage());
        if (row.menu) {
            tab.setTriangleIcon(triangle);
        }
        // The keyboard's first tab starts active and the rest get the left gradient, the same
        // picture setTabRow gives a keyboard row with chosen = 1.
        const bool first = row.view == views_.apcTabView;
        setTabState(tab, first ? TabStatus::active : TabStatus::notActive,
                    first ? TabGradient::none : TabGradient::left);
    }
}

// Goes by the tab alone, whatever device is connected. The result is null for tabs without a view
// of their own, so callers must check it.
QWidget* TabRouting::tabView(FunctionTab tab) const {
    switch (tab) {
        case FunctionTab::ApcSetting:
            return views_.apcTabView;
        case FunctionTab::GamingSetting:
            return views_.keylockTabView;
        case FunctionTab::OtherSetting:
            return views_.settingTabView;
        case FunctionTab::MButtonSetting:
            return views_.mouseButtonTabView;
        case FunctionTab::MLedSetting:
            return views_.mouseLedTabView;
        case FunctionTab::MSensorSetting:
            return views_.mouseSensorTabView;
        case FunctionTab::MOtherSetting:
            return views_.mouseOtherTabView;
        default:
            return nullptr;
    }
}

void TabRouting::setApcTabMenuSelectTitle(const std::string& title) {
    views_.apcTabMenuSelectItem->titleString = QString::fromStdString(title);
    views_.apcTabMenuSelectItem->update();
}

// Picks by position and device type, not by the tab's own name, so a tab left over from the other
// kind of device still finds a controller. With a mouse connected, GamingSetting has position 2
// and yields the mouse LED controller. Types other than Keyboard are treated as a mouse, and
// positions without a case end at the other-settings controller.
FunctionTabController& TabRouting::tabController(FunctionTab tab) const {
    const bool keyboard = AppParam::device()->deviceType() == DeviceType::Keyboard;
    switch (tabPosition(tab)) {
        case 1:
            // The two branches have different types; the cast to the base reference gives the
            // conditional a common one.
            return keyboard ? static_cast<FunctionTabController&>(tabs_->apcSettingContoller)
                            : tabs_->mouseButtonSettingController;
        case 2:
            return keyboard ? static_cast<FunctionTabController&>(tabs_->gamingSettingController)
                            : tabs_->mouseLedSettingController;
        case 3:
            if (!keyboard) {
                return tabs_->mouseSensorSettingController;
            }
            break;
        default:
            break;
    }
    return keyboard ? static_cast<FunctionTabController&>(tabs_->otherSettingController)
                    : tabs_->mouseOtherSettingController;
}

// chosen counts from 1. With chosen = 2 in a row of three, the first tab gets the right gradient,
// the second is active with none, and the third gets the left one.
void TabRouting::setTabRow(const std::vector<MainTabView*>& row, int chosen) {
    for (int i = 0; i < static_cast<int>(row.size()); ++i) {
        const int position = i + 1;
        if (position == chosen) {
            setTabState(*row[i], TabStatus::active, TabGradient::none);
        } else {
            setTabState(*row[i], TabStatus::notActive,
                        position < chosen ? TabGradient::right : TabGradient::left);
        }
    }
}

// The tab is recorded before the device type is looked at. If the device is neither keyboard nor
// mouse, next stays null, the shown picture is hidden and the rows are left as they were.
void TabRouting::selectFunctionTab(FunctionTab tab) {
    AppParam::functionTabSelect = tab;
    KeyboardView* next = nullptr;
    const DeviceType type = AppParam::device()->deviceType();
    if (type == DeviceType::Keyboard || type == DeviceType::Mouse) {
        const bool keyboard = type == DeviceType::Keyboard;
        views_.apcTabMenuSelectView->hide();
        int position = tabPosition(tab);
        if (keyboard) {
            // Folds foreign positions onto the last tab, matching the fallback in tabController:
            // MOtherSetting (4) or None (0) becomes 3 on a keyboard. The marked tab and the
            // controller would differ if only one of the two places changed.
            position = position == 1 || position == 2 ? position : 3;
            const auto row = views_.keyboardTabs();
            setTabRow({row.begin(), row.end()}, position);
        } else {
            // The result must lie in 1 to 4, because it indexes kMouseTabs just below.
            position = position >= 1 && position <= 3 ? position : 4;
            const auto row = views_.mouseTabs();
            setTabRow({row.begin(), row.end()}, position);
            // Done before the view is shown further down, so a tab opened for the first time
            // already has its picture.
            putFirstMousePicture(kMouseTabs[position - 1]);
        }
        FunctionTabController& controller = tabController(tab);
        // Choosing the current tab again skips the disappear and appear calls but still runs
        // initSetting, so a repeated selection works as a refresh.
        if (currentTab_ != &controller) {
            if (currentTab_ != nullptr) {
                currentTab_->viewWillDisappear();
            }
            currentTab_ = &controller;
            controller.viewWillAppear();
        }
        controller.initSetting();
        if (keyboard && position == 1) {
            views_.apcTabMenuSelectView->show();
            views_.apcTabMenuSelectView->raise();
        }
        next = controller.keyboardView();
    }
    if (!currentKeyboardView_.isNull() && currentKeyboardView_ != next) {
        currentKeyboardView_->hide();
    }
    currentKeyboardView_ = next;
    // While the error view is up the new picture is only remembered. currentKeyboardView_ is
    // already set at this point, so a later putPictureUnderHeader shows the right one.
    if (!views_.keyboardErrorView->isHidden() || currentKeyboardView_.isNull()) {
        return;
    }
    currentKeyboardView_->clearPick();
    putPictureUnderHeader();
    views_.fixKeyViewOrder();
}

void TabRouting::putPictureUnderHeader() {
    if (currentKeyboardView_.isNull()) {
        return;
    }
    // The picture fills an area that reaches 16 points under the header and 20 under the footer,
    // so both are raised again after it is shown.
    currentKeyboardView_->setGeometry(views_.pictureParent->rect());
    currentKeyboardView_->show();
    views_.pictureParent->show();
    views_.mainHeaderView->raise();
    views_.mainFooterView->raise();
}

// A view that is none of the tabs leaves None, which selectFunctionTab resolves to the row's last
// tab. The two flags remember the choice separately for keyboard and mouse, and a click in one row
// leaves the other's flag alone.
void TabRouting::clickTab(QWidget* id) {
    FunctionTab tab = FunctionTab::None;
    if (id == views_.apcTabView || id == views_.keylockTabView) {
        tab = id == views_.apcTabView ? FunctionTab::ApcSetting : FunctionTab::GamingSetting;
        selectOtherSetting_ = false;
    } else if (id == views_.settingTabView) {
        tab = FunctionTab::OtherSetting;
        selectOtherSetting_ = true;
    } else if (id == views_.mouseButtonTabView || id == views_.mouseLedTabView ||
               id == views_.mouseSensorTabView) {
        tab = id == views_.mouseButtonTabView ? FunctionTab::MButtonSetting
              : id == views_.mouseLedTabView  ? FunctionTab::MLedSetting
                                              : FunctionTab::MSensorSetting;
        selectMOtherSetting_ = false;
    } else if (id == views_.mouseOtherTabView) {
        tab = FunctionTab::MOtherSetting;
        selectMOtherSetting_ = true;
    }
    selectFunctionTab(tab);
}

void TabRouting::clickTabMenuIcon(QWidget* id) {
    // The menus are told whether the device list has entries; the APC menu takes no such argument.
    // Views without a menu fall through and nothing happens.
    const bool isDevice = window_.deviceListCount() > 0;
    if (id == views_.apcTabView) {
        tabs_->apcSettingContoller.showMenuView();
    } else if (id == views_.settingTabView) {
        tabs_->otherSettingController.showMenuView(isDevice);
    } else if (id == views_.mouseButtonTabView) {
        tabs_->mouseButtonSettingController.showMenuView(isDevice);
    } else if (id == views_.mouseOtherTabView) {
        tabs_->mouseOtherSettingController.showMenuView(isDevice);
    }
}

void TabRouting::closeMousePopovers() {
    tabs_->mouseButtonSettingController.allPopoverMenuClose();
    // The sensor tab's menu pointer may be null, in which case there is nothing to close.
    if (TabMenuView* menu = tabs_->mouseSensorSettingController.reportDiscriptorMenuView) {
        menu->closeAllPopover();
    }
}

void TabRouting::closeTabMenus(bool currentOnly) {
    // The current tab is taken from AppParam::functionTabSelect, so the result depends on whether
    // this runs before or after a new selection.
    const FunctionTab tab = AppParam::functionTabSelect;
    if (!currentOnly || tab == FunctionTab::ApcSetting) {
        tabs_->apcSettingContoller.closeMenuViews();
    }
    if (!currentOnly || tab == FunctionTab::OtherSetting) {
        tabs_->otherSettingController.closeMenuViews();
    }
    if (!currentOnly || tab == FunctionTab::MOtherSetting) {
        tabs_->mouseOtherSettingController.closeMenuViews();
    }
    if (!currentOnly) {
        closeMousePopovers();
    }
}

void TabRouting::putFirstMousePicture(FunctionTab tab) {
    // firstMousePictures_ holds the tabs still waiting for their first picture. Once a tab has
    // left the set, later selections must not overwrite the picture its settings have put there.
    if (firstMousePictures_.count(tab) == 0) {
        return;
    }
    const auto& files = mouseImages_.imagefiles();
    switch (tab) {
        case FunctionTab::MButtonSetting:
            setBodyPicture(tab, mouseImages_.picture(files.buttonTab));
            break;
        case FunctionTab::MLedSetting:
            metMLedTabBodyImage(LedColor::Off, Indicator::Disable, Logo::Disable);
            break;
        case FunctionTab::MSensorSetting:
            setBodyPicture(tab, mouseImages_.imageSensorTab(LoD::LoD_2mm));
            break;
        default:
            setBodyPicture(tab, mouseImages_.picture(files.settingTab));
            break;
    }
}

void TabRouting::setBodyPicture(FunctionTab tab, const std::optional<QImage>& picture) {
    // Whatever picture is set, even an empty one, ends the wait for the first picture. This
    // happens before the view is checked, so a tab without a view is not tried again.
    firstMousePictures_.erase(tab);
    FunctionTabController* controller = &tabs_->mouseOtherSettingController;
    if (tab == FunctionTab::MButtonSetting) {
        controller = &tabs_->mouseButtonSettingController;
    } else if (tab == FunctionTab::MLedSetting) {
        controller = &tabs_->mouseLedSettingController;
    } else if (tab == FunctionTab::MSensorSetting) {
        controller = &tabs_->mouseSensorSettingController;
    }
    KeyboardView* view = controller->keyboardView();
    if (view == nullptr) {
        return;
    }
    // The tabs' re-reads put the same picture every second: only a new one
    // is worth drawing the whole picture again.
    const bool same = picture && view->bodyImage
                          ? picture->cacheKey() == view->bodyImage->cacheKey()
                          : !picture && !view->bodyImage;
    if (!same) {
        view->setBodyImage(picture);
        view->update();
    }
}

void TabRouting::metMLedTabBodyImage(LedColor inColor, Indicator inIndicator, Logo inLogo) {
    const LedPicture state{inColor, inIndicator, inLogo};
    // The check comes before the picture is fetched, so repeated reads of an unchanged LED state
    // skip that work too.
    if (shownLedPicture_ == state) {
        return;
    }
    const auto picture = mouseImages_.composesLedPicture()
                             ? mouseImages_.imageLedAlpha(inColor, inIndicator, inLogo)
                             : mouseImages_.imageLedIntegrated(inColor, inIndicator, inLogo);
    setBodyPicture(FunctionTab::MLedSetting, picture);
    shownLedPicture_ = state;
}

// Keeps no last state, unlike the LED tab; a repeated picture is dropped only by the key
// comparison in setBodyPicture.
void TabRouting::setMSensorTabBodyImage(LoD inLoD) {
    setBodyPicture(FunctionTab::MSensorSetting, mouseImages_.imageSensorTab(inLoD));
}

// The two rows occupy the same places in the tab bar, so showing one always hides the other.
void TabRouting::showTabRow(bool keyboard) {
    for (auto* tab : views_.keyboardTabs()) {
        tab->setVisible(keyboard);
    }
    for (auto* tab : views_.mouseTabs()) {
        tab->setVisible(!keyboard);
    }
}

void TabRouting::convertDeviceTabSelect() {
    if (AppParam::device()->deviceType() == DeviceType::Keyboard) {
        // The comparison relies on the declaration order of FunctionTab: values after
        // MSensorSetting count as the mouse's last tab. Clearing beforeTab_ keeps
        // restoreTabOnConnect from replacing the converted tab with an older one.
        if (selectMOtherSetting_ && AppParam::functionTabSelect > FunctionTab::MSensorSetting) {
            AppParam::functionTabSelect = FunctionTab::OtherSetting;
            beforeTab_ = FunctionTab::None;
        }
        selectMOtherSetting_ = false;
    } else {
        selectOtherSetting_ = false;
    }
}

void TabRouting::restoreTabOnConnect(bool keyboard) {
    // Runs first so that the flag of the other kind of device is dropped before this device's flag
    // is read. This method only writes functionTabSelect; the views change when selectFunctionTab
    // is called afterwards.
    convertDeviceTabSelect();
    bool& flag = keyboard ? selectOtherSetting_ : selectMOtherSetting_;
    // The user's own choice of the last tab wins over the remembered one. A keyboard unplugged on
    // GamingSetting leaves beforeTab_ = GamingSetting and returns there, but if the user clicks
    // the settings tab in the meantime, the flag is set and OtherSetting stays. Either value is
    // used once and then cleared.
    if (flag) {
        AppParam::functionTabSelect =
            keyboard ? FunctionTab::OtherSetting : FunctionTab::MOtherSetting;
        beforeTab_ = FunctionTab::None;
        flag = false;
    } else if (beforeTab_ != FunctionTab::None) {
        AppParam::functionTabSelect = beforeTab_;
        beforeTab_ = FunctionTab::None;
    }
}

// Gives the three keyboard tabs their pictures at once, unlike the mouse tabs. A tab without a
// view is skipped, and an empty optional removes the picture.
void TabRouting::setKeyboardPictures(const std::optional<QImage>& body,
                                     const std::optional<QImage>& keys) {
    for (FunctionTabController* tab :
         {static_cast<FunctionTabController*>(&tabs_->apcSettingContoller),
          static_cast<FunctionTabController*>(&tabs_->gamingSettingController),
          static_cast<FunctionTabController*>(&tabs_->otherSettingController)}) {
        if (KeyboardView* view = tab->keyboardView()) {
            view->setBodyImage(body);
            view->setButtonImage(keys);
        }
    }
}

void TabRouting::takeMousePictures(MouseBodyImage images) {
    mouseImages_ = std::move(images);
    // Each tab gets its first picture of this mouse when it is first shown,
    // so a connection decodes only the pictures someone looks at.
    for (const FunctionTab tab : kMouseTabs) {
        setBodyPicture(tab, std::nullopt);
    }
    // The LED view has just been emptied, so the last state must be forgotten; otherwise an equal
    // state of the new mouse would return early and leave the tab blank.
    shownLedPicture_.reset();
    // Must follow the loop, because setBodyPicture takes each tab out of this set.
    firstMousePictures_ = {std::begin(kMouseTabs), std::end(kMouseTabs)};
}

// Empties only the view now shown and keeps currentKeyboardView_ pointing at it, so it can be
// filled and shown again.
void TabRouting::clearShownPicture() {
    if (!currentKeyboardView_.isNull()) {
        currentKeyboardView_->setBodyImage(std::nullopt);
        currentKeyboardView_->setButtonImage(std::nullopt);
        currentKeyboardView_->hide();
    }
}

void TabRouting::enableConnectedTabs(bool keyboard, bool supportAPC) {
    if (keyboard) {
        // The APC tab depends on the keyboard's support; for a mouse supportAPC is not used.
        enableTab(*views_.apcTabView, supportAPC);
        enableTab(*views_.keylockTabView, true);
        enableTab(*views_.settingTabView, true);
        for (auto* tab : views_.keyboardTabs()) {
            // No tab of the row is active after this, until selectFunctionTab marks the chosen
            // one. The gradients stay as they were.
            setTabState(*tab, TabStatus::notActive, tab->tabGradient);
        }
        setApcTabMenuSelectTitle("");
        return;
    }
    for (auto* tab : views_.mouseTabs()) {
        enableTab(*tab, true);
        setTabState(*tab, TabStatus::notActive, tab->tabGradient);
    }
}

// Without a device just the last tab of the row stays usable, so the selection moves there and
// leaveForTab notes where the user was.
void TabRouting::showNoDeviceTabs(bool keyboard) {
    if (keyboard) {
        enableTab(*views_.apcTabView, false);
        enableTab(*views_.keylockTabView, false);
        enableTab(*views_.settingTabView, true);
        showTabRow(true);
        setApcTabMenuSelectTitle("");
        leaveForTab(FunctionTab::OtherSetting);
        tabs_->otherSettingController.enableMenuItem(false);
        return;
    }
    closeMousePopovers();
    for (auto* tab : views_.mouseTabs()) {
        enableTab(*tab, tab == views_.mouseOtherTabView);
    }
    showTabRow(false);
    leaveForTab(FunctionTab::MOtherSetting);
}

void TabRouting::leaveForTab(FunctionTab tab) {
    const FunctionTab current = AppParam::functionTabSelect;
    // The check protects beforeTab_ when this runs twice. The first call stores GamingSetting and
    // selects OtherSetting; a second finds OtherSetting already current and leaves the stored tab
    // alone, where it would otherwise be overwritten.
    if (current != tab) {
        beforeTab_ = current;
        selectFunctionTab(tab);
    }
}

void TabRouting::stopMouseLedPolling() {
    // The timer may not exist yet. It is stopped but kept, so it can be started again.
    if (auto& timer = tabs_->mouseLedSettingController.pollingTimer) {
        timer->stop();
    }
}

}  // namespace kalvero::q2
