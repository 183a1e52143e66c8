#pragma once

#include <QColor>
#include <QMouseEvent>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "CommonSource/Controls/BasicTabMenuEntry.h"
#include "CommonSource/Controls/BasicTabMenuSettingItemView.h"
#include "CommonSource/Controls/TabMenuItemDelegate.h"
#include "CommonSource/Controls/TabMenuLook.h"
#include "CommonSource/Controls/TabMenuSettingView.h"
#include "CommonSource/Controls/WindowOutline.h"
#include "CommonSource/Controls/ZTMenuPopoverWindow.h"
#include "CommonSource/Utility/MouseEnums.h"
#include "platform/ui/Placement.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/QtColor.h"

namespace kalvero {

class PopoverMaskView;

// A menu of 38-point rows on a panel, the rows reporting a `FunctionItem`
// when clicked. In pop-over mode the panel lives in a pop-over window (a
// first-level menu or any sub-menu); in tab mode it hangs down from a point
// inside this view, which covers the window body so that a press beside the
// rows takes the menu away.
//
// `Words` is the vocabulary of the program the menu serves:
//   FunctionItem, ButtonAssignCode  the enumerations of its rows
//   Popover                         its pop-over window, built from
//                                   (std::unique_ptr<QWidget> content, bool subMenu)
//   chosen()                        the function whose row starts out selected
//   look()                          how panel and rows paint
//   openBeside(popover, window, point)  shows a sub-menu one level deeper
template <class Words>
class BasicTabMenuView : public QWidget,
                         public BasicTabMenuItemDelegate<typename Words::FunctionItem> {
  public:
    using FunctionItem = typename Words::FunctionItem;
    using ButtonAssignCode = typename Words::ButtonAssignCode;
    using Popover = typename Words::Popover;
    using Row = BasicTabMenuSettingItemView<Words>;

    // `leftTop` in this view's coordinates with y upwards.
    BasicTabMenuView(QWidget* parent, const QRect& frame, const QPointF& leftTop, double viewWidth,
                     bool tabMenu, ButtonNo buttonNo, BasicTabMenuView* parentMenu)
        : QWidget(parent),
          originPointLT(leftTop),
          mTabMenu(tabMenu),
          mParentMenu(parentMenu),
          mButtonNo(buttonNo) {
        setGeometry(frame);
        const TabMenuLook look = Words::look();
        // Owned by this view, later by the pop-over's window.
        menuView = platform::makeChild<TabMenuSettingView>(
            this, QRect(0, 0, static_cast<int>(viewWidth), 0),
            look.roundedEnds ? roundCorner::all : roundCorner::none, false);
        if (!look.roundedEnds) {
            menuView->layer().cornerRadius = 0;
        }
        menuView->backgroundColor = look.panel;
        menuView->layer().backgroundColor = platform::toQColor(look.panel);
    }

    // Not owned: the window or tab the menu works for.
    BasicTabMenuDelegate<FunctionItem>* delegate = nullptr;
    std::vector<BasicTabMenuEntry<Words>> items;
    QPointF originPointLT;
    QColor backgroundColor{53, 47, 45};
    QPointer<TabMenuSettingView> menuView;
    double kItemHeight = 38;
    bool mTabMenu = false;
    BasicTabMenuView* mParentMenu = nullptr;
    std::unique_ptr<Popover> popover;
    QPointer<PopoverMaskView> popoverMaskView;
    ButtonNo mButtonNo = ButtonNo::None;
    ButtonAssignCode mButtonAssignCode = ButtonAssignCode::None;

    // The rows on the panel, top row first.
    std::vector<Row*> rows() const {
        std::vector<Row*> found;
        if (menuView == nullptr) {
            return found;
        }
        for (QObject* child : menuView->children()) {
            if (auto* row = dynamic_cast<Row*>(child)) {
                found.push_back(row);
            }
        }
        return found;
    }

    void updateMenu() {
        // The rows are rebuilt from the entries. The old ones leave the panel
        // at once but are deleted only once the current event is done: the
        // menu may be rebuilt from inside one of their own click handlers.
        for (Row* row : rows()) {
            row->hide();
            row->setParent(retiredRows());
            row->deleteLater();
        }
        const int count = static_cast<int>(items.size());
        const int itemHeight = static_cast<int>(kItemHeight);
        const int width = menuView->width();
        if (mTabMenu) {
            // Hangs down from the anchor (given with y upwards in this view).
            const QPointF top = platform::flipPoint(originPointLT, this->height());
            menuView->setGeometry(static_cast<int>(top.x()), static_cast<int>(top.y()), width,
                                  count * itemHeight);
        } else {
            menuView->setGeometry(0, 0, width, count * itemHeight);
        }
        const bool rounded = Words::look().roundedEnds;
        for (int i = 0; i < count; ++i) {
            const BasicTabMenuEntry<Words>& entry = items[static_cast<std::size_t>(i)];
            const roundCorner corner = !rounded         ? roundCorner::none
                                       : i == 0         ? roundCorner::top
                                       : i == count - 1 ? roundCorner::bottom
                                                        : roundCorner::none;
            Row* row = platform::makeChild<Row>(  // owned by the panel
                menuView.data(), entry.function, entry.titile,
                QRect(0, i * itemHeight, width, itemHeight), corner);
            row->delegate = this;
            row->isSelect = Words::chosen() == entry.function;
            row->leftIcon = entry.leftIcon;
            row->hasSubMenu = entry.hasSubMenu;
            row->subMenu = entry.subMenuListView.get();
            row->parentMenu = entry.parentListView;
            row->ownMenu = this;
            row->index = i;
            row->show();
        }
    }

    // Gives the menu its pop-over; the panel moves into the pop-over's window.
    void createPopover() {
        auto content = std::make_unique<QWidget>();
        content->resize(menuView->size());
        popover = std::make_unique<Popover>(std::move(content), false);
        menuView->setParent(popover->mPopoverWindow()->popoverContentView);
        menuView->move(0, 0);
        menuView->show();
        WindowOutline::drawnBy(*menuView);
    }

    // The pointer entered the row at `index`: the other rows' sub-menus close
    // and those rows go back to plain.
    void closePopovers(int index) {
        for (Row* row : rows()) {
            if (row->subMenu != nullptr) {
                row->subMenu->closeAllPopover();
                if (row->index != index) {
                    row->mouseInView = false;
                    row->isSelect = false;
                    row->update();
                }
            }
            row->showSunMenu = false;
        }
    }

    // Closes every sub-menu below this menu, then this menu's own pop-over.
    void closeAllPopover() {
        for (Row* row : rows()) {
            if (row->subMenu != nullptr) {
                row->subMenu->closeAllPopover();
            }
            row->showSunMenu = false;
            row->mouseInView = false;
            row->isSelect = false;
            row->update();
        }
        if (popover) {
            popover->closePopover();
        }
    }

    // A row was clicked: exactly the rows of that function are marked, then
    // the owner hears of it.
    void clickTabMenuItem(QWidget* /*id*/, FunctionItem function) override {
        const auto onPanel = rows();
        if (!onPanel.empty() && onPanel.size() == items.size()) {
            for (std::size_t i = 0; i < onPanel.size(); ++i) {
                onPanel[i]->isSelect = items[i].function == function;
            }
        }
        if (delegate != nullptr) {
            delegate->clickTabMenuItem(this, function);
        }
    }

  protected:
    // A press beside the rows takes the menu away and goes on to what is below.
    void mousePressEvent(QMouseEvent* event) override {
        if (mTabMenu) {
            hide();
        } else if (popover) {
            popover->closePopover();
        }
        event->ignore();
    }

  private:
    // Where rows wait for their deletion once the menu has been rebuilt.
    QWidget* retiredRows() {
        if (retiredRows_ == nullptr) {
            retiredRows_ = platform::makeChild<QWidget>(this);  // owned by this view
            retiredRows_->hide();
        }
        return retiredRows_;
    }

    QPointer<QWidget> retiredRows_;
};

}  // namespace kalvero
