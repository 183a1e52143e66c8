#include "CommonSource/Controls/TabMenuSettingItemView.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include "CommonSource/Controls/TabMenuItemDelegate.h"
#include "CommonSource/Controls/TabMenuView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTMenuPopover.h"
#include "platform/ui/Placement.h"
#include "platform/ui/UiFont.h"

namespace kalvero {
namespace {

constexpr double kRowCornerRadius = 15.0;

// The mouse button a button menu belongs to, for the row function of the same number.
std::optional<ButtonNo> buttonOf(FunctionItem function) {
    switch (function) {
        case FunctionItem::Button1:
            return ButtonNo::Button1;
        case FunctionItem::Button2:
            return ButtonNo::Button2;
        case FunctionItem::Button3:
            return ButtonNo::Button3;
        case FunctionItem::Button4:
            return ButtonNo::Button4;
        case FunctionItem::Button5:
            return ButtonNo::Button5;
        case FunctionItem::Button6:
            return ButtonNo::Button6;
        default:
            return std::nullopt;
    }
}

}  // namespace

TabMenuSettingItemView::TabMenuSettingItemView(FunctionItem function, const QString& title,
                                               const QRect& frame, roundCorner corner,
                                               QWidget* parent)
    : QWidget(parent), titleString(title), function(function), font(platform::UiFont::system(14)) {
    setGeometry(frame);
    setCorner(corner);
}

void TabMenuSettingItemView::setCorner(roundCorner corner) {
    // A square row (none) has radius 0 and the full mask.
    layer_.cornerRadius = corner == roundCorner::none ? 0.0 : kRowCornerRadius;
    layer_.maskedCorners = cornerMaskOf(corner, Layer::kAllCorners);
    update();
}

QRectF TabMenuSettingItemView::fromBottom(double x, double y, double w, double h) const {
    return platform::flipRect(QRectF(x, y, w, h), height());
}

void TabMenuSettingItemView::paintEvent(QPaintEvent*) {
    const double h = height();
    const double w = width();
    const double p = font.pixelSize();
    QColor text = Theme::isDark() ? Qt::white : Qt::black;
    if (!isEnable) {
        text = QColor(255, 255, 255, 128);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(layer_.shape(QRectF(rect())));
    if (isSelect) {
        painter.fillRect(rect(), selectedColor);
        text = Qt::black;
    } else if (isHighlight && mouseInView) {
        const int grey = Theme::isDark() ? 21 : 248;
        painter.fillRect(rect(), QColor(grey, grey, grey));
    }
    painter.setFont(font);
    painter.setPen(text);
    const double textY = (h - p) / 2 + 1;
    if (titleString) {
        const double x = leftIcon.isNull() ? 10 : leftIconSize.width() + 6;
        painter.drawText(fromBottom(x, textY, w, p + 4), Qt::AlignLeft | Qt::AlignTop,
                         *titleString);
    }
    if (isCheckDraw) {
        painter.drawText(fromBottom(2, textY, 10, p + 4), Qt::AlignLeft | Qt::AlignTop, checkChar);
    }
    if (!leftIcon.isNull()) {
        painter.drawImage(fromBottom(6, (h - p) / 2, leftIconSize.width(), leftIconSize.height()),
                          leftIcon);
    }
    if (hasSubMenu) {
        painter.drawText(fromBottom(w - 20, textY, 10, p + 4), Qt::AlignLeft | Qt::AlignTop,
                         subMenuChar);
    }
}

bool TabMenuSettingItemView::buttonGuardAllows() const {
    if (parentMenu == nullptr || ownMenu == nullptr || ownMenu->mButtonNo == ButtonNo::None) {
        return true;
    }
    for (const TabMenuSettingItemView* row : parentMenu->rows()) {
        if (row->mouseInView) {
            const auto button = buttonOf(row->function);
            return !button || *button == ownMenu->mButtonNo;
        }
    }
    return true;
}

void TabMenuSettingItemView::openSubMenu() {
    if (subMenu == nullptr || !subMenu->popover) {
        return;
    }
    showSunMenu = true;
    // The sub-menu's top-left corner at this row's top-right corner, in the
    // window's coordinates with y upwards.
    const QPoint topRight = mapTo(window(), QPoint(width(), 0));
    const QPointF point(topRight.x(), window()->height() - topRight.y());
    subMenu->popover->displayPopoverInWindow(window(), point, subMenu->popover->mHierarchy + 1,
                                             nullptr);
}

void TabMenuSettingItemView::enterEvent(QEnterEvent*) {
    if (!isEnable) {
        return;
    }
    mouseInView = true;
    update();
    if (ownMenu != nullptr) {
        for (TabMenuSettingItemView* row : ownMenu->rows()) {
            if (row->subMenu != nullptr) {
                row->subMenu->closeAllPopover();
                if (row->index != index) {
                    row->mouseInView = false;
                    row->isSelect = false;
                    row->update();
                }
            }
        }
        for (TabMenuSettingItemView* row : ownMenu->rows()) {
            row->showSunMenu = false;
        }
    }
    if (subMenu == nullptr || !buttonGuardAllows()) {
        return;
    }
    openSubMenu();
}

void TabMenuSettingItemView::leaveEvent(QEvent*) {
    if (!isEnable) {
        return;
    }
    if (subMenu == nullptr) {
        mouseInView = false;
        update();
        return;
    }
    // Where the pointer went, in the window's coordinates with y upwards.
    const QPoint inWindow = window()->mapFromGlobal(QCursor::pos());
    if (window()->rect().contains(inWindow)) {
        mouseInView = false;
        showSunMenu = false;
        update();
        return;
    }
    const double pointerY = window()->height() - inWindow.y();
    const double rowTop = window()->height() - mapTo(window(), QPoint(0, 0)).y();
    if (showSunMenu && pointerY > rowTop) {
        if (subMenu->popover) {
            subMenu->popover->closePopover();
        }
        mouseInView = false;
        showSunMenu = false;
        update();
    }
}

void TabMenuSettingItemView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (!isEnable) {
        return;
    }
    mouseInView = false;
    if (delegate != nullptr) {
        delegate->clickTabMenuItem(this, function);
    }
}

}  // namespace kalvero
