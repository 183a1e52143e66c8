#pragma once

namespace kalvero {

// The main window, told which side-menu entry was pressed.
class onMainMenuViewDelegate {
  public:
    virtual ~onMainMenuViewDelegate() = default;
    virtual void clickMenu(int selectIndex) = 0;
};

// The owner of a menu-button strip, told of a press on it.
class onMenuViewDelegate {
  public:
    virtual ~onMenuViewDelegate() = default;
    virtual void clickMenu(class ZTMenuView* id) = 0;
};

}  // namespace kalvero
