#pragma once

#include <QImage>
#include <QLabel>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <optional>

#include "CommonSource/Utility/AppEnums.h"

namespace kalvero {

class onMenuViewDelegate;

// A black menu-button strip with a centred white title whose font shrinks
// (14 down to 10 points) until the full title fits; reports a press.
class ZTMenuView : public QWidget {
  public:
    explicit ZTMenuView(QWidget* parent = nullptr, const QRect& frame = QRect());

    // Not owned.
    onMenuViewDelegate* delegate = nullptr;
    FunctionTab function = FunctionTab::None;
    std::optional<QString> title;
    std::optional<QString> fullTitle;
    bool enable = true;
    bool customKeyText = false;
    bool tabEnabled = true;
    double marginLR = 8;
    QRectF triangleRect;

    void setTriangleIcon(const QImage& icon);
    const QImage& triangleIcon() const { return triangleIcon_; }

    struct FittedFont {
        int size;
        int misses;  // the sizes that did not fit
    };
    // The first size from 14 down to 10 at which `text` is at most `width` - 15
    // wide; 10 when none fits.
    static FittedFont fittedFont(const QString& text, double width);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QImage triangleIcon_;
    QLabel* triangleImageView_;  // a child of the view
};

}  // namespace kalvero
