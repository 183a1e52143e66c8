#pragma once

#include "CommonSource/Utility/AppEnums.h"

class QWidget;

namespace kalvero {

// A tab menu row reports its click to its own menu. `FunctionItem` is the
// vocabulary of the program the menu serves.
template <class FunctionItem>
class BasicTabMenuItemDelegate {
  public:
    virtual ~BasicTabMenuItemDelegate() = default;
    virtual void clickTabMenuItem(QWidget* id, FunctionItem function) = 0;
};

// The menu reports a clicked row's function to its owner (a window or a tab).
template <class FunctionItem>
class BasicTabMenuDelegate {
  public:
    virtual ~BasicTabMenuDelegate() = default;
    virtual void clickTabMenuItem(QWidget* id, FunctionItem function) = 0;
};

using TabMenuItemDelegate = BasicTabMenuItemDelegate<FunctionItem>;
using TabMenuDelegate = BasicTabMenuDelegate<FunctionItem>;

}  // namespace kalvero
