#pragma once

#include <QColor>
#include <QWidget>

namespace kalvero {

// The dark bar behind the function tabs: flat for its top 25 points, then
// darkening to black at the bottom edge.
class MainTabBarView : public QWidget {
  public:
    explicit MainTabBarView(QWidget* parent = nullptr, const QRect& frame = QRect());

    QColor startColor{76, 73, 72};
    QColor endColor{Qt::black};

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kalvero
