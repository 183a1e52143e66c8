/*
 * Paints a black strip with a centred title and passes a press to the delegate at once, without
 * waiting for the release. paintEvent() picks the font size from the full title but draws the
 * title, in the width the triangle icon leaves free. The icon is a child label, placed by
 * setTriangleIcon().
 */
#include "CommonSource/Controls/ZTMenuView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <memory>

#include "CommonSource/Controls/onMainMenuViewDelegate.h"
#include "platform/ui/Placement.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/TextDrawing.h"
#include "platform/ui/UiFont.h"

namespace kalvero {
namespace {

constexpr double kTitleHeight = 18.0;
constexpr int kLargest = 14;
constexpr int kSmallest = 10;

}  // namespace

ZTMenuView::ZTMenuView(QWidget* parent, const QRect& frame)
    : QWidget(parent), triangleImageView_(platform::makeChild<QLabel>(this)) {
    if (frame.isValid()) {
        setGeometry(frame);
    }
    triangleImageView_->hide();
}

// With width 100 the limit is 85: text too wide at 14 and 13 but not at 12 gives {12, 2}; if even
// 10 is too wide the result is {10, 5}.
ZTMenuView::FittedFont ZTMenuView::fittedFont(const QString& text, double width) {
    int misses = 0;
    for (int size = kLargest; size >= kSmallest; --size) {
        if (platform::TextDrawing::measure(text, platform::UiFont::system(size)).width() <=
            width - 15) {
            return FittedFont{size, misses};
        }
        ++misses;
    }
    return FittedFont{kSmallest, misses};
}

void ZTMenuView::setTriangleIcon(const QImage& icon) {
    triangleIcon_ = icon;
    if (icon.isNull()) {
        return;
    }
    const QSizeF size = icon.deviceIndependentSize();
    // Worked out from the view's present size, so the view needs its geometry first. An icon 10
    // wide in a view 100 wide starts at x = 82.
    triangleRect = QRectF(width() - size.width() - 8, (height() - size.height()) / 2, size.width(),
                          size.height());
    triangleImageView_->setPixmap(QPixmap::fromImage(icon));
    triangleImageView_->setGeometry(triangleRect.toRect());
    triangleImageView_->show();
}

void ZTMenuView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const double y = (height() - kTitleHeight) / 2;
    // That same view and icon leave 82, so the title's area ends where the icon starts.
    const double textWidth = width() - (triangleRect.width() + 8);
    // Without a full title the strip draws its title at the largest size.
    const FittedFont fitted =
        fullTitle ? fittedFont(*fullTitle, textWidth) : FittedFont{kLargest, 0};
    if (!title) {
        return;
    }
    platform::TextStyle style{platform::UiFont::system(fitted.size), Qt::white};
    style.horizontal = Qt::AlignHCenter;
    style.wrap = false;
    // (0, y + 1 - misses) with y upwards from the bottom edge.
    const QRectF area =
        platform::flipRect(QRectF(0, y + 1 - fitted.misses, textWidth, kTitleHeight), height());
    // Each size that missed moves the title one lower: at height 30, y is 6, and two misses put
    // the area's top at 7 instead of 5.
    platform::TextDrawing::draw(painter, *title, area, style);
}

void ZTMenuView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (delegate != nullptr) {
        delegate->clickMenu(this);
    }
}

}  // namespace kalvero
