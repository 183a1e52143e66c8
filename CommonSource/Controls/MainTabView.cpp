/*
 * Paints one tab from its public fields and turns presses into delegate calls. paintEvent picks a
 * background, title colour and icon from the tab's state, then draws background, shading, title
 * and icon in that order, so later parts lie on top. The fields are plain members, so a change to
 * one shows only at the next repaint. mousePressEvent compares the shared selection before and
 * after clickTab to decide whether the press also opens the menu.
 */
#include "CommonSource/Controls/MainTabView.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "CommonSource/Controls/onMainTabViewDelegate.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/Placement.h"
#include "platform/ui/UiFont.h"

namespace kalvero {
namespace {

constexpr double kGradientWidth = 20.0;
constexpr double kTitleHeight = 18.0;
constexpr double kMenuSlack = 16.0;

}  // namespace

MainTabView::MainTabView(QWidget* parent, const QRect& frame)
    : QWidget(parent), font(platform::UiFont::system(16)) {
    if (frame.isValid()) {
        setGeometry(frame);
    }
}

void MainTabView::paintEvent(QPaintEvent*) {
    QColor background = activeBackgroundColor;
    QColor titleColour = Qt::white;
    const QImage* icon = &activeIcon;
    // Being disabled overrides the status. An enabled tab with status notSupport matches neither
    // branch and is drawn like an active one.
    if (!tabEnabled) {
        background = disableBackgroundColor;
        titleColour = QColor(60, 60, 60);
        icon = &notActiveIcon;
    } else if (tabStatus == TabStatus::notActive) {
        background = notActiveBackgroundColor;
        titleColour = QColor(110, 110, 110);
        icon = &notActiveIcon;
    }
    QPainter painter(this);
    painter.fillRect(rect(), background);
    if (tabGradient != TabGradient::none) {
        const QColor start = tabEnabled ? gradientStartColor : gradientStartDisableColor;
        const QColor end = tabEnabled ? notActiveBackgroundColor : disableBackgroundColor;
        const bool left = tabGradient == TabGradient::left;
        // On a 120-point tab a right shading covers x 100 to 120, with the start colour at the
        // outer edge fading inwards; a left one covers 0 to 20.
        const QRectF area(left ? 0 : width() - kGradientWidth, 0, kGradientWidth, height());
        QLinearGradient shading(left ? area.topLeft() : area.topRight(),
                                left ? area.topRight() : area.topLeft());
        shading.setColorAt(0, start);
        shading.setColorAt(1, end);
        painter.fillRect(area, shading);
    }
    if (title) {
        painter.setFont(font);
        painter.setPen(titleColour);
        // The title's place is given with y upwards from the bottom edge.
        const QRectF place(0, (height() - kTitleHeight) / 2 + 1, width(), kTitleHeight);
        // In a 40-point tab the title's box spans 12 to 30 from the bottom, so 10 to 28 from the
        // top once flipped, one point above centre.
        painter.drawText(platform::flipRect(place, height()), Qt::AlignHCenter | Qt::AlignTop,
                         *title);
    }
    if (!icon->isNull()) {
        const QSizeF size = icon->deviceIndependentSize();
        painter.drawImage(
            QRectF(marginLR, (height() - size.height()) / 2, size.width(), size.height()), *icon);
    }
}

FunctionTab MainTabView::selectedFunction() const {
    return AppParam::functionTabSelect.load();
}

void MainTabView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (!tabEnabled) {
        return;
    }
    const FunctionTab selected = selectedFunction();
    if (function != selected && delegate != nullptr) {
        delegate->clickTab(this);
    }
    // The menu area: the triangle with 16 points either side, the tab's full height.
    const QRectF menuArea(triangleRect.x() - kMenuSlack, 0, triangleRect.width() + 2 * kMenuSlack,
                          height());
    // A press that switched tabs stops here; the menu opens only where clickTab was not called or
    // left the selection as it was. With the triangle at x 100 and 10 wide, x from 84 to 126
    // counts.
    if (selectedFunction() == selected && menuArea.contains(event->position()) &&
        delegate != nullptr) {
        delegate->clickTabMenuIcon(this);
    }
}

void MainTabView::mouseMoveEvent(QMouseEvent* event) {
    // A drag that starts on a tab goes nowhere.
    event->accept();
}

}  // namespace kalvero
