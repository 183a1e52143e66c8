/*
 * Styles a vertical scroll bar by filling a style sheet with two colours and the fixed width.
 */
#include "CommonSource/Controls/ThinScrollBar.h"

#include <QColor>
#include <QScrollBar>
#include <QString>

namespace kalvero {
namespace {

// Style sheets read alpha only in the rgba() form.
QString css(const QColor& colour) {
    // Channels are written as integers from 0 to 255, so half-clear red gives "rgba(255, 0, 0,
    // 128)".
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

}  // namespace

void ThinScrollBar::apply(QScrollBar& bar, const QColor& ground, const QColor& knob) {
    // The margin of 1 on each side leaves a knob 6 wide in the bar's 8, so the radius of 3 rounds
    // its ends fully.
    bar.setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: %1; width: %3px; margin: 0; }"
                       "QScrollBar::handle:vertical { background: %2; border-radius: 3px;"
                       " min-height: 24px; margin: 1px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical"
                       " { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical"
                       " { background: none; }")
            .arg(css(ground), css(knob))
            .arg(kWidth));
}

}  // namespace kalvero
