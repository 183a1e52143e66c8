#pragma once

#include <QSize>
#include <array>

#include "q3app/FunctionPanel/FunctionPanelFactory.h"

class QLabel;
class QWidget;

namespace kalvero {
class KeyboardErrorView;
class MainMenuViewController;
class MainView;
class ZTHeaderBarView;
class ZTIconButton;
class ZTImageButton;
}  // namespace kalvero

namespace kalvero::q3 {

class KeyboardViewController;
class MainWindow;

// The views of the main window, all owned by the window through Qt's parent
// chain.
struct MainWindowViews {
    MainWindow* baseWindow = nullptr;
    // The window's root view; the masks lie on it, in front of everything.
    QWidget* baseWindowView = nullptr;
    MainView* mainView = nullptr;
    ZTHeaderBarView* mainHeaderView = nullptr;
    QLabel* appMainTitle = nullptr;
    QLabel* labelDeviceName = nullptr;
    QLabel* connectionTypeImage = nullptr;
    ZTIconButton* resetButton = nullptr;
    ZTIconButton* sendButton = nullptr;
    ZTIconButton* moreButton = nullptr;
    ZTIconButton* minButton = nullptr;
    ZTIconButton* maxButton = nullptr;
    ZTIconButton* closeButton = nullptr;
    MainMenuViewController* mainMenu = nullptr;
    // Shows the keyboard view, or the error view while no keyboard is connected.
    QWidget* keyboardAreaView = nullptr;
    KeyboardViewController* keyboardViewController = nullptr;
    KeyboardErrorView* keyboardErrorView = nullptr;
    // Invisible; its frame sizes the pop-up menus' panels.
    QWidget* popoverView = nullptr;
    // The clip across the window and the strip of panes inside it.
    QWidget* stripClip = nullptr;
    QWidget* strip = nullptr;
    FunctionPanelPanes panes;
    ZTImageButton* scrollLeftButton = nullptr;
    ZTImageButton* scrollRightButton = nullptr;

    // The header buttons from left to right.
    std::array<ZTIconButton*, 6> headerButtons() const {
        return {resetButton, sendButton, moreButton, minButton, maxButton, closeButton};
    }
};

// Builds the main window's views in code, with the sizes of
// MainWindowMetrics, and lays them out again when the window changes size.
class MainWindowBuilder {
  public:
    MainWindowBuilder() = delete;
    static MainWindowViews build(MainWindow& window);
    static void layout(const MainWindowViews& views, QSize windowSize);
};

}  // namespace kalvero::q3
