/*
 * Keeps and draws the selection on the keyboard picture. setCrop turns two points into a
 * rectangle, marks the keys it touches and stores their rectangle numbers; painting later walks
 * the same key list with the same numbering to build an outline. Both go through
 * forEachSelectedKey, which translates rectangle numbers back to keys. The connected keyboard is
 * fetched anew on each call, and without one nothing is selected or drawn.
 */
#include "q3app/KeyboardView/KeyboardCropView.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/QtGeometry.h"
#include "q3app/KeyboardView/KeytopGeometry.h"

namespace kalvero::q3 {

using platform::Point;
using platform::Rect;

namespace {

// Fills the path and strokes it with a line 1 point wide.
void fillAndStroke(QPainter& painter, const QPainterPath& path, const QColor& colour) {
    painter.setPen(QPen(colour, 1));
    painter.setBrush(colour);
    painter.drawPath(path);
}

}  // namespace

KeyboardCropView::KeyboardCropView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

bool KeyboardCropView::setCrop(const Point& start, const Point& end) {
    // The points may come in any order: (50, 10) and (20, 40) give the origin (20, 10) and a size
    // of 30 by 30.
    const Rect area{Point{std::min(start.x, end.x), std::min(start.y, end.y)},
                    platform::Size{std::abs(start.x - end.x), std::abs(start.y - end.y)}};
    const auto keyboard = keytop::connectedKeyboard();
    if (keyboard) {
        // A drag with no width or no height also counts as a click and is tested at the origin
        // alone.
        const bool click = area.size.width == 0 || area.size.height == 0;
        std::set<int> touched;
        int number = 0;
        bool found = false;
        for (auto& key : keyboard->keytopList) {
            for (const auto& rect : key.frame) {
                // A click takes the first matching rectangle in list order, so overlapping frames
                // never select two keys; a drag takes every rectangle it meets.
                const bool hit = click ? !found && keytop::pointInRect(area.origin, rect)
                                       : keytop::rectsIntersect(rect, area);
                if (hit) {
                    touched.insert(number);
                    key.select = true;
                    found = true;
                }
                // Counts each rectangle, hit or not, so the numbers agree with those in
                // forEachSelectedKey.
                ++number;
            }
        }
        if (_indexSetToReturn.empty() && !touched.empty()) {
            _indexSetToReturn = touched;
            if (AppParam::functionTabSelect == FunctionTab::ApcSetting) {
                // Visits the selected buttons in list order, so the last one's code remains as the
                // metered key. The metered key is left out of the walk, or the previous one could
                // be visited last and win.
                forEachSelectedKey(
                    *keyboard, _indexSetToReturn, false,
                    [](const KeytopEntryQ3& key) { AppParam::kyboard_ScanStroke = key.code; });
            }
        }
    }
    update();
    // Also true when this press touched nothing but an earlier selection is still held.
    return !_indexSetToReturn.empty();
}

std::optional<int> KeyboardCropView::indexAt(const Point& point, double grow) const {
    const auto keyboard = keytop::connectedKeyboard();
    if (!keyboard) {
        return std::nullopt;
    }
    // Returns the key's place in the list, not a rectangle number. If the first key has two
    // rectangles, the second key is index 1 here while its first rectangle is number 2 in the
    // selection.
    for (std::size_t i = 0; i < keyboard->keytopList.size(); ++i) {
        for (const auto& rect : keyboard->keytopList[i].frame) {
            // Growing by 2 turns a 50 by 50 rectangle at (10, 10) into 54 by 54 at (8, 8).
            const Rect grown{
                Point{rect.origin.x - grow, rect.origin.y - grow},
                platform::Size{rect.size.width + 2 * grow, rect.size.height + 2 * grow}};
            if (keytop::pointInRect(point, grown)) {
                return static_cast<int>(i);
            }
        }
    }
    return std::nullopt;
}

std::optional<int> KeyboardCropView::indexeOfIntersectingPoint(const Point& point) const {
    return indexAt(point, 0);
}

std::optional<int> KeyboardCropView::indexeOfIntersectingCursolPoint(const Point& point) const {
    return indexAt(point, 2);
}

template <class Visit>
void KeyboardCropView::forEachSelectedKey(const KeyboardEntryQ3& keyboard,
                                          const std::set<int>& selection, bool withMetered,
                                          Visit visit) const {
    const bool metered = withMetered && AppParam::functionTabSelect == FunctionTab::ApcSetting;
    int number = 0;
    for (const auto& key : keyboard.keytopList) {
        const int first = number;
        // Advanced before the type check, because entries that are not buttons use up numbers too.
        number += static_cast<int>(key.frame.size());
        if (key.type != KeytopEntryType::Button) {
            continue;
        }
        // The key owns the numbers from first up to but not including number. With numbers 4 and 5
        // and a selection of 5 and 9, the search from 4 finds 5, which is below 6, so the key is
        // selected. A key without rectangles never matches.
        const auto from = selection.lower_bound(first);
        const bool selected = from != selection.end() && *from < number;
        if (selected || (metered && key.code == AppParam::kyboard_ScanStroke)) {
            visit(key);
        }
    }
}

std::pair<QPainterPath, bool> KeyboardCropView::makeKeyboardFrames(
    const KeyboardEntryQ3& keyboard, const std::set<int>& selectionIndexes) const {
    QPainterPath path;
    // Overlapping parts (the Enter's two) are one area.
    path.setFillRule(Qt::WindingFill);
    bool enterShape = false;
    bool other = false;
    forEachSelectedKey(keyboard, selectionIndexes, true, [&](const KeytopEntryQ3& key) {
        if (key.name == "Enter" && key.frame.size() >= 2) {
            const QRectF first = platform::toQRectF(key.frame[0]);
            const QRectF second = platform::toQRectF(key.frame[1]);
            path.addRect(first);
            // Raises the second rectangle's top to that of the first, leaving no step or gap
            // there. With the first at y 40, 40 high, and the second at y 0, its height becomes
            // 80.
            path.addRect(QRectF(second.x(), second.y(), second.width(),
                                first.y() + first.height() - second.y()));
            // One Enter key in the selection switches the whole frame to the band style in
            // paintEvent.
            enterShape = true;
            return;
        }
        for (const auto& rect : key.frame) {
            path.addRect(platform::toQRectF(rect));
        }
        other = true;
    });
    if (other) {
        path.closeSubpath();
    }
    return {path, enterShape};
}

QPainterPath KeyboardCropView::makeRoundedPath(const KeyboardEntryQ3& keyboard,
                                               const std::set<int>& selectionIndexes,
                                               double radius) const {
    QPainterPath path;
    forEachSelectedKey(keyboard, selectionIndexes, true, [&](const KeytopEntryQ3& key) {
        for (const auto& rect : key.frame) {
            // The outline lies 1 point outside the frame rectangle, which is where the 2 point
            // stroke is centred.
            path.addRoundedRect(platform::toQRectF(rect).adjusted(-1, -1, 1, 1), radius, radius);
        }
    });
    return path;
}

QColor KeyboardCropView::cropFrameColor(const KeyboardEntryQ3& keyboard) {
    switch (AppParam::functionTabSelect.load()) {
        case FunctionTab::KeyMapping: {
            const auto c = keyboard.keyboardKeytopColor;
            const bool light = c == Q3_KeyboardColor::White || c == Q3_KeyboardColor::Ivory ||
                               c == Q3_KeyboardColor::Brown;
            return light ? QColor(128, 192, 255, 255) : QColor(255, 255, 255, 240);
        }
        case FunctionTab::ApcSetting:
            return QColor(64, 128, 255, 224);
        default:
            // On other tabs the frame is still painted but cannot be seen.
            return Qt::transparent;
    }
}

void KeyboardCropView::paintEvent(QPaintEvent*) {
    const auto keyboard = keytop::connectedKeyboard();
    if (previewModeDraw || !keyboard) {
        return;
    }
    const auto [path, enterShape] = makeKeyboardFrames(*keyboard, _indexSetToReturn);
    const QColor colour = cropFrameColor(*keyboard);
    QPainter painter(this);
    keytop::paintUpwards(painter, height());
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPainterPathStroker stroker;
    stroker.setCapStyle(Qt::SquareCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    if (enterShape) {
        // A band of twice the frame width round the keys, then the keys'
        // inside cleared: a band of the frame width stays outside them.
        stroker.setWidth(2 * keyboard->cropFrameWidth);
        fillAndStroke(painter, stroker.createStroke(path), colour);
        // Clear mode erases what the path covers whatever the colour, so it must come after the
        // band is drawn.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        fillAndStroke(painter, path, colour);
        return;
    }
    // The stroke spans from the frame's edge to 2 points outside it, and the pen in fillAndStroke
    // adds about half a point on either side.
    stroker.setWidth(2);
    fillAndStroke(painter, stroker.createStroke(makeRoundedPath(*keyboard, _indexSetToReturn, 4)),
                  colour);
}

}  // namespace kalvero::q3
