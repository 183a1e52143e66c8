#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <optional>

#include "CommonSource/Controls/Layer.h"
#include "CommonSource/Controls/ZTView.h"
#include "CommonSource/Utility/AppEnums.h"

namespace kalvero {

class TabMenuItemDelegate;
class TabMenuView;

// One 38-point row of a tab menu: title, optional icon, check and sub-menu
// marks; lit under the pointer, filled when selected; hovering a row with a
// sub-menu opens the sub-menu beside it.
class TabMenuSettingItemView : public QWidget {
  public:
    // `frame` in the panel's coordinates (top-left).
    TabMenuSettingItemView(FunctionItem function, const QString& title, const QRect& frame,
                           roundCorner corner, QWidget* parent);

    std::optional<QString> titleString;
    int index = 0;
    FunctionItem function = FunctionItem::None;
    bool isHighlight = true;
    bool isEnable = true;
    bool isSelect = false;
    QImage leftIcon;
    bool isCheckDraw = false;
    bool hasSubMenu = false;
    // Not owned: the menus the row belongs to, hangs from and opens.
    TabMenuView* parentMenu = nullptr;
    TabMenuView* ownMenu = nullptr;
    TabMenuView* subMenu = nullptr;
    TabMenuItemDelegate* delegate = nullptr;
    QString checkChar = QString::fromUtf8("\u2713");
    QString subMenuChar = QStringLiteral(">");
    QColor selectedColor{200, 200, 200};
    QColor highlightColor{114, 110, 109};
    QFont font;
    QSizeF leftIconSize{20, 20};
    bool mouseInView = false;
    bool showSunMenu = false;

    void setCorner(roundCorner corner);
    const Layer& layer() const { return layer_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    // Whether the parent menu's hovered button row lets this row's sub-menu open.
    bool buttonGuardAllows() const;
    void openSubMenu();
    // The rectangle (x, y from the bottom, width, height) as the painter wants it.
    QRectF fromBottom(double x, double y, double w, double h) const;

    Layer layer_;
};

}  // namespace kalvero
