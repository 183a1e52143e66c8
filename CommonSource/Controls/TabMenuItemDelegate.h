#pragma once

#include "CommonSource/Utility/AppEnums.h"

class QWidget;

namespace kalvero {

// A tab menu row reports its click to its own menu.
class TabMenuItemDelegate {
  public:
    virtual ~TabMenuItemDelegate() = default;
    virtual void clickTabMenuItem(QWidget* id, FunctionItem function) = 0;
};

// The menu reports a clicked row's function to its owner (the main window).
class TabMenuDelegate {
  public:
    virtual ~TabMenuDelegate() = default;
    virtual void clickTabMenuItem(QWidget* id, FunctionItem function) = 0;
};

}  // namespace kalvero
