#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <optional>

#include "CommonSource/Controls/Layer.h"
#include "CommonSource/Controls/TabMenuItemDelegate.h"
#include "CommonSource/Controls/TabMenuLook.h"
#include "CommonSource/Controls/roundCorner.h"
#include "CommonSource/Utility/MouseEnums.h"
#include "platform/ui/Placement.h"
#include "platform/ui/UiFont.h"

namespace kalvero {

template <class Words>
class BasicTabMenuView;

// One 38-point row of a tab menu (vocabulary `Words`, see BasicTabMenuView):
// title, optional icon, check and sub-menu marks; lit under the pointer,
// filled when selected; hovering a row with a sub-menu opens the sub-menu
// beside it.
template <class Words>
class BasicTabMenuSettingItemView : public QWidget {
  public:
    using FunctionItem = typename Words::FunctionItem;
    using Menu = BasicTabMenuView<Words>;

    // `frame` in the panel's coordinates (top-left).
    BasicTabMenuSettingItemView(QWidget* parent, FunctionItem function, const QString& title,
                                const QRect& frame, roundCorner corner)
        : QWidget(parent),
          titleString(title),
          function(function),
          font(platform::UiFont::system(14)) {
        setGeometry(frame);
        setCorner(corner);
    }

    std::optional<QString> titleString;
    int index = 0;
    FunctionItem function = FunctionItem::None;
    bool isHighlight = true;
    bool isEnable = true;
    bool isSelect = false;
    QImage leftIcon;
    bool isCheckDraw = false;
    bool hasSubMenu = false;
    // Not owned: the menus the row hangs from, belongs to and opens.
    Menu* parentMenu = nullptr;
    Menu* ownMenu = nullptr;
    Menu* subMenu = nullptr;
    BasicTabMenuItemDelegate<FunctionItem>* delegate = nullptr;
    QString checkChar = QString::fromUtf8("\u2713");
    QString subMenuChar = QStringLiteral(">");
    QColor selectedColor{200, 200, 200};
    QColor highlightColor{114, 110, 109};
    QFont font;
    QSizeF leftIconSize{20, 20};
    bool mouseInView = false;
    bool showSunMenu = false;

    void setCorner(roundCorner corner) {
        // A square row (none) has radius 0 and the full mask.
        layer_.cornerRadius = corner == roundCorner::none ? 0.0 : kRowCornerRadius;
        layer_.maskedCorners = cornerMaskOf(corner, Layer::kAllCorners);
        update();
    }
    const Layer& layer() const { return layer_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        const TabMenuLook look = Words::look();
        const double h = height();
        const double w = width();
        const double p = font.pixelSize();
        QColor text = isEnable ? look.text : QColor(255, 255, 255, 128);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(layer_.shape(QRectF(rect())));
        if (isSelect) {
            painter.fillRect(rect(), selectedColor);
            text = Qt::black;
        } else if (isHighlight && mouseInView) {
            painter.fillRect(rect(), look.hover.isValid() ? look.hover : highlightColor);
        }
        painter.setFont(font);
        painter.setPen(text);
        const double textY = (h - p) / 2 + 1;
        const Qt::Alignment align =
            Qt::AlignTop | (look.centredTitle ? Qt::AlignHCenter : Qt::AlignLeft);
        if (titleString) {
            const double x = look.centredTitle   ? 0
                             : leftIcon.isNull() ? 10
                                                 : leftIconSize.width() + 6;
            const double room = look.centredTitle ? w : w - x;
            // A title wider than the row ends in "…" rather than being cut.
            const QString shown =
                QFontMetrics(font).elidedText(*titleString, Qt::ElideRight, static_cast<int>(room));
            painter.drawText(fromBottom(x, textY, room, p + 4), align, shown);
        }
        if (isCheckDraw) {
            painter.drawText(fromBottom(2, textY, 10, p + 4), align, checkChar);
        }
        if (!leftIcon.isNull()) {
            painter.drawImage(
                fromBottom(6, (h - p) / 2, leftIconSize.width(), leftIconSize.height()), leftIcon);
        }
        if (hasSubMenu) {
            painter.drawText(fromBottom(w - 20, textY, 10, p + 4), align, subMenuChar);
        }
    }

    void enterEvent(QEnterEvent*) override {
        if (!isEnable) {
            return;
        }
        mouseInView = true;
        update();
        if (ownMenu != nullptr) {
            ownMenu->closePopovers(index);
        }
        if (subMenu == nullptr || !hasSubMenu || showSunMenu || !buttonGuardAllows()) {
            return;
        }
        openSubMenu();
    }

    void leaveEvent(QEvent*) override {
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
        // Out of the menu's window: into the sub-menu beside the row keeps
        // the row lit; above the row closes the sub-menu.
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

    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        if (!isEnable) {
            return;
        }
        mouseInView = false;
        if (delegate != nullptr) {
            delegate->clickTabMenuItem(this, function);
        }
    }

  private:
    static constexpr double kRowCornerRadius = 15.0;

    // The mouse button a button menu belongs to, for the row function of the same number.
    static std::optional<ButtonNo> buttonOf(FunctionItem item) {
        const std::pair<FunctionItem, ButtonNo> buttons[] = {
            {FunctionItem::Button1, ButtonNo::Button1}, {FunctionItem::Button2, ButtonNo::Button2},
            {FunctionItem::Button3, ButtonNo::Button3}, {FunctionItem::Button4, ButtonNo::Button4},
            {FunctionItem::Button5, ButtonNo::Button5}, {FunctionItem::Button6, ButtonNo::Button6},
        };
        for (const auto& [candidate, button] : buttons) {
            if (candidate == item) {
                return button;
            }
        }
        return std::nullopt;
    }

    // Inside a mouse button's menu a sub-menu opens only while the hovered
    // row of the menu above is that same button (or no button at all).
    bool buttonGuardAllows() const {
        if (parentMenu == nullptr || ownMenu == nullptr || ownMenu->mButtonNo == ButtonNo::None) {
            return true;
        }
        for (const BasicTabMenuSettingItemView* row : parentMenu->rows()) {
            if (row->mouseInView) {
                const auto button = buttonOf(row->function);
                return !button || *button == ownMenu->mButtonNo;
            }
        }
        return true;
    }

    // The sub-menu's top-left corner at this row's top-right corner.
    void openSubMenu() {
        if (!subMenu->popover) {
            return;
        }
        showSunMenu = true;
        // In the window's coordinates with y upwards.
        const QPoint topRight = mapTo(window(), QPoint(width(), 0));
        Words::openBeside(*subMenu->popover, window(),
                          QPointF(topRight.x(), window()->height() - topRight.y()));
    }

    // The rectangle (x, y from the bottom, width, height) as the painter wants it.
    QRectF fromBottom(double x, double y, double w, double h) const {
        return platform::flipRect(QRectF(x, y, w, h), height());
    }

    Layer layer_;
};

}  // namespace kalvero
