/*
 * Turns a press or drag into a set of picked rectangles and draws a coloured band around them.
 * setCrop tests the connected keyboard's keytops, records the numbers of those hit and sets the
 * keys' select flags, which the illumination plane reads; paintEvent builds the outline from the
 * set. Without a keyboard the pick is empty and nothing is painted.
 */
#include "q2app/KeyboardView/KeyboardCropView.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

#include "platform/ui/QtColor.h"
#include "platform/ui/QtGeometry.h"
#include "q2app/Device/KeyboardEntry.h"
#include "q2app/KeyboardView/ConnectedKeyboard.h"

namespace kalvero::q2 {

using platform::Point;
using platform::Rect;

namespace {

constexpr double kFrameGrow = 0.6;

// The frames of the picked keys, each grown a little so that the band lies
// outside the key. Only keys count here, numbered by their frames.
QPainterPath pickedFrames(const KeyboardEntry& keyboard, const std::set<int>& picks) {
    QPainterPath path;
    path.moveTo(0, 0);
    int number = 0;
    bool added = false;
    for (const auto& key : keyboard.keytopList) {
        if (key.type != KeytopEntryType::Button) {
            continue;
        }
        const int first = number;
        number += static_cast<int>(key.frame.size());
        // The key owns the numbers first to number - 1, and the set is sorted, so one lookup is
        // enough. With two frames from 5, a pick of {6} finds 6, below 7, and both frames are
        // added; {7} lies past the key.
        const auto from = picks.lower_bound(first);
        if (from == picks.end() || *from >= number) {
            continue;
        }
        for (const auto& rect : key.frame) {
            path.addRect(platform::toQRectF(rect).adjusted(-kFrameGrow, -kFrameGrow, kFrameGrow,
                                                           kFrameGrow));
            added = true;
        }
    }
    if (added) {
        path.closeSubpath();
    }
    return path;
}

}  // namespace

KeyboardCropView::KeyboardCropView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

bool KeyboardCropView::setCrop(const Point& start, const Point& end) {
    std::set<int> picks;
    if (const auto keyboard = connectedKeyboard()) {
        const Rect area{Point{std::min(start.x, end.x), std::min(start.y, end.y)},
                        platform::Size{std::abs(start.x - end.x), std::abs(start.y - end.y)}};
        // An area without width or height is tested as a point at its lowest x and y: from (10,
        // 20) to (4, 20) the height is 0, and (4, 20) alone decides.
        const bool pointPick = area.size.width == 0 || area.size.height == 0;
        int number = 0;
        for (auto& key : keyboard->keytopList) {
            // Cleared once per key, then set by any of its rectangles, so one hit picks the whole
            // key.
            key.select = false;
            for (const auto& rect : key.keytop) {
                const bool hit = pointPick ? platform::contains(rect, area.origin)
                                           : platform::intersects(area, rect);
                if (hit) {
                    picks.insert(number);
                    key.select = true;
                }
                // Missed rectangles count too, so a number depends on the key list and not on the
                // pick.
                ++number;
            }
        }
    }
    _indexSetToReturn = std::move(picks);
    update();
    return !_indexSetToReturn.empty();
}

// Leaves the select flags alone; KeyboardView::clearPick resets those as well.
void KeyboardCropView::clearCrop() {
    _indexSetToReturn.clear();
    update();
}

void KeyboardCropView::paintEvent(QPaintEvent*) {
    const auto keyboard = connectedKeyboard();
    if (!keyboard || _indexSetToReturn.empty()) {
        return;
    }
    const QPainterPath frames = pickedFrames(*keyboard, _indexSetToReturn);
    QPainterPathStroker stroker;
    // A stroke lies half on each side of its path, and the inner half is cleared below. A
    // cropFrameWidth of 3 makes a stroke 6 wide, of which about 3 stays visible outside the frame.
    stroker.setWidth(2 * keyboard->cropFrameWidth);
    stroker.setCapStyle(Qt::SquareCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setMiterLimit(0);
    const QPainterPath band = stroker.createStroke(frames);
    const QColor colour = platform::toQColor(keyboard->cropFrameColor, 1.0);

    // The band is painted whole and its inside cut away again, which needs a
    // surface of its own: clearing on the widget would clear the picture too.
    QImage plane(size(), QImage::Format_ARGB32_Premultiplied);
    plane.fill(Qt::transparent);
    {
        QPainter painter(&plane);
        paintUpwards(painter, height());
        painter.setPen(QPen(colour, 1));
        painter.setBrush(colour);
        painter.drawPath(band);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.drawPath(frames);
    }
    QPainter(this).drawImage(0, 0, plane);
}

}  // namespace kalvero::q2
