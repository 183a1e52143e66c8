#pragma once

#include <QLabel>
#include <array>

#include "q2app/Controls/TabMenuSettingItemView.h"
#include "q2app/Utility/Q2Enums.h"

class QAbstractButton;
class QWidget;

namespace kalvero {
class BackgroundView;
class KeyboardErrorView;
class MainView;
class TabMenuSettingView;
}  // namespace kalvero

namespace kalvero::q2 {

class MainTabView;
class MainWindow;
class ZTButton;
class ZTIconButton;

// The views of the main window, all owned by the window through Qt's parent
// chain. Sizes in points; the window is one size.
struct MainWindowViews {
    MainWindow* baseWindow = nullptr;
    // The window's root view: the mask and the picker panel lie on it.
    QWidget* baseWindowView = nullptr;
    MainView* mainView = nullptr;
    BackgroundView* mainHeaderView = nullptr;
    QLabel* mainTitleImageView = nullptr;
    QLabel* modelNameLabel = nullptr;
    ZTIconButton* menuButton = nullptr;
    ZTIconButton* closeButton = nullptr;
    QWidget* tabBarView = nullptr;
    MainTabView* apcTabView = nullptr;
    MainTabView* keylockTabView = nullptr;
    MainTabView* settingTabView = nullptr;
    MainTabView* mouseButtonTabView = nullptr;
    MainTabView* mouseLedTabView = nullptr;
    MainTabView* mouseSensorTabView = nullptr;
    MainTabView* mouseOtherTabView = nullptr;
    TabMenuSettingView* apcTabMenuSelectView = nullptr;
    TabMenuSettingItemView* apcTabMenuSelectItem = nullptr;
    BackgroundView* mainFooterView = nullptr;
    QLabel* keyboardNameLabel = nullptr;
    QLabel* keyboardModelLabel = nullptr;
    QLabel* keyboardFirmwareLabel = nullptr;
    ZTButton* selectKeybordButton = nullptr;
    ZTIconButton* sendButton = nullptr;
    ZTButton* saveProfileButton = nullptr;
    ZTButton* loadProfileButton = nullptr;
    // The picker panel, waiting below the window's bottom edge.
    BackgroundView* keyboardSelectView = nullptr;
    ZTButton* keyboardListReturnButton = nullptr;
    // Where the picker's strip goes.
    QWidget* keyboardListHolder = nullptr;
    KeyboardErrorView* keyboardErrorView = nullptr;
    // Where the tab pictures go (a child of mainView, under the header).
    QWidget* pictureParent = nullptr;

    std::array<MainTabView*, 3> keyboardTabs() const {
        return {apcTabView, keylockTabView, settingTabView};
    }
    std::array<MainTabView*, 4> mouseTabs() const {
        return {mouseButtonTabView, mouseLedTabView, mouseSensorTabView, mouseOtherTabView};
    }
    // The footer's key-view order: from the close button to the send button,
    // or to the save button while sending is hidden.
    void fixKeyViewOrder() const;
};

// Builds the main window's views in code.
class MainWindowBuilder {
  public:
    MainWindowBuilder() = delete;
    static MainWindowViews build(MainWindow& window);

    // The tab pictures' frame in the main view (top-left coordinates): the
    // picture coordinates of the definitions, 560 points high.
    static constexpr int kPictureTop = 80;
    static constexpr int kPictureHeight = 560;
    static constexpr int kHeaderHeight = 96;
    static constexpr int kFooterHeight = 60;
    static constexpr int kTabWidth = 200;
    static constexpr int kPickerHeight = 200;
};

}  // namespace kalvero::q2
