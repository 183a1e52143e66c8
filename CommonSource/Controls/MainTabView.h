#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <optional>

#include "CommonSource/Utility/AppEnums.h"

namespace kalvero {

class onMainTabViewDelegate;

enum class TabStatus { active, notActive, notSupport };
enum class TabGradient { none, left, right };

// One function tab: icon, centred title, optional edge shading, and a triangle
// area that opens the tab's menu.
class MainTabView : public QWidget {
  public:
    explicit MainTabView(QWidget* parent = nullptr, const QRect& frame = QRect());

    // Not owned.
    onMainTabViewDelegate* delegate = nullptr;
    FunctionTab function = FunctionTab::None;
    std::optional<QString> title;
    bool enable = true;
    QImage activeIcon;
    QImage notActiveIcon;
    QImage triangleIcon;
    bool tabEnabled = true;
    TabStatus tabStatus = TabStatus::active;
    TabGradient tabGradient = TabGradient::none;
    double marginLR = 16;
    QRectF triangleRect;
    QColor activeBackgroundColor{76, 73, 72};
    QColor notActiveBackgroundColor{53, 47, 45};
    QColor disableBackgroundColor{20, 18, 17};
    QFont font;
    QColor gradientStartColor{36, 25, 22};
    QColor gradientStartDisableColor{14, 10, 9};

  protected:
    // The function selected in the program's parameter store; a program that
    // keeps its own store answers from it.
    virtual FunctionTab selectedFunction() const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

}  // namespace kalvero
