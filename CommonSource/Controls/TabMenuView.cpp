#include "CommonSource/Controls/TabMenuView.h"

#include <QMouseEvent>

#include "CommonSource/Controls/TabMenuSettingItemView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTBackgroundView.h"
#include "CommonSource/Controls/ZTMenuPopover.h"
#include "CommonSource/Controls/ZTMenuPopoverWindow.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/Placement.h"
#include "platform/ui/QtChild.h"

namespace kalvero {

TabMenuView::TabMenuView(QWidget* parent, const QRect& frame, const QPointF& leftTop,
                         double viewWidth, bool tabMenu, ButtonNo buttonNo, TabMenuView* parentMenu)
    : QWidget(parent),
      originPointLT(leftTop),
      mTabMenu(tabMenu),
      mParentMenu(parentMenu),
      mButtonNo(buttonNo) {
    setGeometry(frame);
    const int width = static_cast<int>(viewWidth);
    // Owned by this view, later by the pop-over's window.
    menuView =
        platform::makeChild<ZTBackgroundView>(this, QRect(0, 0, width, 0), roundCorner::all, false);
    const int grey = Theme::isDark() ? 59 : 214;
    menuView->backgroundColor = platform::Color::grey(grey, 1.0);
    menuView->layer().backgroundColor = QColor(grey, grey, grey);
}

TabMenuView::~TabMenuView() = default;

std::vector<TabMenuSettingItemView*> TabMenuView::rows() const {
    std::vector<TabMenuSettingItemView*> found;
    if (menuView == nullptr) {
        return found;
    }
    for (QObject* child : menuView->children()) {
        if (auto* row = dynamic_cast<TabMenuSettingItemView*>(child)) {
            found.push_back(row);
        }
    }
    return found;
}

void TabMenuView::updateMenu() {
    // The rows are rebuilt from the entries. The old ones leave the panel at
    // once but are deleted only once the current event is done: the menu may
    // be rebuilt from inside one of their own click handlers.
    for (TabMenuSettingItemView* row : rows()) {
        row->hide();
        row->setParent(retiredRows());
        row->deleteLater();
    }
    const int count = static_cast<int>(items.size());
    const int itemHeight = static_cast<int>(kItemHeight);
    const int height = count * itemHeight;
    const int width = menuView->width();
    if (mTabMenu) {
        // Hangs down from the anchor (given with y upwards in this view).
        const QPointF top = platform::flipPoint(originPointLT, this->height());
        menuView->setGeometry(static_cast<int>(top.x()), static_cast<int>(top.y()), width, height);
    } else {
        menuView->setGeometry(0, 0, width, height);
    }
    for (int i = 0; i < count; ++i) {
        const TabMenuEntry& entry = items[static_cast<std::size_t>(i)];
        const roundCorner corner = i == 0           ? roundCorner::top
                                   : i == count - 1 ? roundCorner::bottom
                                                    : roundCorner::none;
        auto* row = std::make_unique<TabMenuSettingItemView>(  // owned by the panel
                        entry.function, entry.titile, QRect(0, i * itemHeight, width, itemHeight),
                        corner, menuView)
                        .release();
        row->delegate = this;
        row->isSelect = AppParam::functionApcSettingSelect == entry.function;
        row->leftIcon = entry.leftIcon;
        row->hasSubMenu = entry.hasSubMenu;
        row->subMenu = entry.subMenuListView.get();
        row->parentMenu = entry.parentListView;
        row->ownMenu = this;
        row->index = i;
        row->show();
    }
}

QWidget* TabMenuView::retiredRows() {
    if (retiredRows_ == nullptr) {
        retiredRows_ = platform::makeChild<QWidget>(this);  // owned by this view
        retiredRows_->hide();
    }
    return retiredRows_;
}

void TabMenuView::createPopover() {
    auto content = std::make_unique<QWidget>();
    content->resize(menuView->size());
    popover = std::make_unique<ZTMenuPopover>(std::move(content), false);
    // The panel moves into the pop-over's window.
    QWidget* contentView = popover->mPopoverWindow()->popoverContentView;
    menuView->setParent(contentView);
    menuView->move(0, 0);
    menuView->show();
}

void TabMenuView::closeAllPopover() {
    for (TabMenuSettingItemView* row : rows()) {
        if (row->subMenu != nullptr && row->subMenu->popover) {
            row->subMenu->popover->closePopover();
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

void TabMenuView::clickTabMenuItem(QWidget* /*id*/, FunctionItem function) {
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

void TabMenuView::mousePressEvent(QMouseEvent* event) {
    if (mTabMenu) {
        hide();
    } else if (popover) {
        popover->closePopover();
    }
    event->ignore();
}

}  // namespace kalvero
