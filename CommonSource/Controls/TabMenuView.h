#pragma once

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "CommonSource/Controls/TabMenuEntry.h"
#include "CommonSource/Controls/TabMenuItemDelegate.h"
#include "CommonSource/Utility/MouseEnums.h"

namespace kalvero {

class PopoverMaskView;
class TabMenuSettingItemView;
class ZTBackgroundView;
class ZTMenuPopover;

// A pop-up menu of 38-point rows on a rounded panel. In pop-over mode (the
// main window's menus) the panel lives in a pop-over window; in tab mode it
// hangs down from a point inside this view.
class TabMenuView : public QWidget, public TabMenuItemDelegate {
  public:
    // `leftTop` in this view's coordinates with y upwards.
    TabMenuView(QWidget* parent, const QRect& frame, const QPointF& leftTop, double viewWidth,
                bool tabMenu, ButtonNo buttonNo, TabMenuView* parentMenu);
    ~TabMenuView() override;

    // Not owned: the main window.
    TabMenuDelegate* delegate = nullptr;
    std::vector<TabMenuEntry> items;
    QPointF originPointLT;
    QColor backgroundColor{53, 47, 45};
    QPointer<ZTBackgroundView> menuView;
    double kItemHeight = 38;
    bool mTabMenu = false;
    TabMenuView* mParentMenu = nullptr;
    std::unique_ptr<ZTMenuPopover> popover;
    QPointer<PopoverMaskView> popoverMaskView;
    ButtonNo mButtonNo = ButtonNo::None;
    ButtonAssignCode mButtonAssignCode = ButtonAssignCode::None;

    void createPopover();
    void closeAllPopover();
    void updateMenu();
    // The rows on the panel, top row first.
    std::vector<TabMenuSettingItemView*> rows() const;

    void clickTabMenuItem(QWidget* id, FunctionItem function) override;

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    // Where rows wait for their deletion once the menu has been rebuilt.
    QWidget* retiredRows();

    QPointer<QWidget> retiredRows_;
};

}  // namespace kalvero
