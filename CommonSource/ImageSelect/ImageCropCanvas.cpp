/*
 * Keeps one crop rectangle in view coordinates and derives from it what is drawn, hit-tested and
 * given a cursor. A press chooses a drag state and an anchor or grab offset, a move recomputes the
 * crop from them, and endDragEvent() then bounds the size, rebuilds the derived rectangles and
 * asks for a repaint. The widget's size and the ratio must be set before LoadImage(), because
 * fitPicture() reads them at that moment. An imageCrop of four zeros means that there is no crop.
 */
#include "CommonSource/ImageSelect/ImageCropCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <optional>

#include "CommonSource/Utility/UiParts/CursorUtil.h"
#include "platform/ui/ImageLibrary.h"

namespace kalvero {
namespace {

constexpr double kCropMargin = 5.0;
constexpr double kHandleSize = 6.0;
constexpr double kHandleReach = 3.0;
// The reach is 7 rather than 7.5 because inside() leaves the right and bottom edges out: around x
// = 100 the area runs from 93 up to but not including 108, which is 15 whole points with 100 in
// the middle.
constexpr double kHitSize = 15.0;
constexpr double kHitReach = 7.0;
constexpr double kDash = 3.0;
// An edge drag of a ratio crop never makes the crop thinner than this.
constexpr double kThinnestEdgeDrag = 2.0;

// Tests the origin too, unlike QRectF::isNull(): a crop of no size at (10, 10) still counts as a
// crop, and only the default QRectF() state means none.
bool isZero(const QRectF& rect) {
    return rect.x() == 0.0 && rect.y() == 0.0 && rect.width() == 0.0 && rect.height() == 0.0;
}

// Whether p lies in the rectangle, its left and top edges in, its right and
// bottom edges out, as the hit areas are measured.
bool inside(const std::optional<QRectF>& rect, const QPointF& p) {
    return rect && p.x() >= rect->left() && p.x() < rect->right() && p.y() >= rect->top() &&
           p.y() < rect->bottom();
}

// The square of side `side` centred on (x, y) when `reach` is half the side.
QRectF square(double x, double y, double side, double reach) {
    return QRectF(x - reach, y - reach, side, side);
}

// fitPicture() rounds its scale and sizes to float through this, so limitRect can differ from a
// pure double calculation in the last digits.
float single(double value) {
    return static_cast<float>(value);
}

QRectF transposed(const QRectF& r) {
    return QRectF(r.y(), r.x(), r.height(), r.width());
}

QPointF transposed(const QPointF& p) {
    return QPointF(p.y(), p.x());
}

// The crop after its top or bottom edge was dragged to p (clamped) from the
// anchor s. With a ratio (ax : ay, both non-zero) the width follows the new
// height from the anchor's x, at least 2 points and at most to the picture's
// right edge, and the height then follows that width.
QRectF edgeDrag(QRectF crop, const QPointF& s, const QPointF& p, const QRectF& limit, double ax,
                double ay) {
    // setTop() keeps the bottom edge and so changes the height; setHeight() has to come after it.
    // The same holds for setLeft() and setWidth().
    crop.setTop(std::min(s.y(), p.y()));
    crop.setHeight(std::abs(s.y() - p.y()));
    if (ax == 0.0 || ay == 0.0) {
        return crop;
    }
    // Example for 2 : 1 with the crop's left at 10, anchor (10, 20), pointer (50, 70) and a limit
    // ending at x = 90: the height 50 asks for a width of 100, e = 110 is cut to 90, the width
    // becomes 80 and the height 40, so the bottom edge stops at 60 and not at the pointer.
    const double d = crop.height() * ax / ay;
    double e = s.x() <= p.x() ? s.x() + d : s.x() - d;
    // The picture's edge is applied last, so it wins over the minimum width when the crop starts
    // less than 2 points from that edge.
    e = std::min(std::max(e, crop.left() + kThinnestEdgeDrag), limit.right());
    crop.setWidth(std::abs(s.x() - e));
    const double h = ay * crop.width() / ax;
    const double f = s.y() <= p.y() ? s.y() + h : s.y() - h;
    crop.setTop(std::min(f, s.y()));
    crop.setHeight(std::abs(s.y() - f));
    return crop;
}

}  // namespace

ImageCropCanvas::ImageCropCanvas(QWidget* parent, bool withCursors) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, Qt sends move events only while a button is held, and updateHoverCursor()
    // would never run for a hovering pointer.
    setMouseTracking(true);
    // Left empty, the cursors are skipped by resetCursorRects() and ignored by setDragCursor(), so
    // both need no further check of this flag.
    if (withCursors) {
        cursor_move = CursorUtil::move();
        cursor_resize_lt = CursorUtil::lefttop();
        cursor_resize_rt = CursorUtil::righttop();
        cursor_resize_tb = CursorUtil::topbotton();
        cursor_resize_lr = CursorUtil::leftright();
    }
}

AppError ImageCropCanvas::LoadImage(const std::string& path) {
    // The chosen path may name a pipe, a device or a huge file: the picture
    // is decoded only from the bytes of a regular file of bounded size.
    const std::optional<QImage> read = platform::ImageLibrary::readPicture(path);
    // Returning before any member is written leaves the previous picture, path and crop in use
    // after a failed load.
    if (!read) {
        return AppError::FileRead;
    }
    const QImage& picture = *read;
    imagePath = path;
    image = picture;
    // fitPicture() sets a crop only when there is a ratio; without this reset a free crop would
    // survive from the previous picture.
    imageCrop = QRectF();
    fitPicture(picture.size());
    resetCornerRects();
    update();
    return AppError::NoError;
}

void ImageCropCanvas::fitPicture(const QSize& pixels) {
    const double pw = pixels.width();
    const double ph = pixels.height();
    const double aw = width() - 2 * kCropMargin;
    const double ah = height() - 2 * kCropMargin;
    const float scale = std::min(single(aw / pw), single(ah / ph));
    imageScale = scale;
    const float spareX = single(aw - pw * scale);
    const float spareY = single(ah - ph * scale);
    limitRect = QRectF(kCropMargin + spareX * 0.5, kCropMargin + spareY * 0.5, single(pw * scale),
                       single(ph * scale));
    if (!hasRatio()) {
        return;
    }
    // The starting crop is the largest one of the ratio, centred in the picture. In the example
    // above 1 : 1 compares 300 with 800, so the width is cut to the height of 150 and the crop
    // becomes (130, 80, 150, 150).
    QRectF crop = limitRect;
    if (ph * aspectX > pw * aspectY) {
        crop.setHeight(limitRect.width() * aspectY / aspectX);
    } else {
        crop.setWidth(limitRect.height() * aspectX / aspectY);
    }
    crop.moveTo(limitRect.left() + (limitRect.width() - crop.width()) * 0.5,
                limitRect.top() + (limitRect.height() - crop.height()) * 0.5);
    imageCrop = crop;
    // Set only for a ratio crop; endDragEvent() takes its size as the upper bound, so a ratio
    // given after loading would meet a stale or empty bound.
    limitCropRect = crop.adjusted(-1, -1, 1, 1);
}

// Widens the crop by one point on each side, then takes it relative to the picture and divides by
// the scale. With scale 0.5, limitRect (5, 80, 400, 150) and crop (130, 80, 150, 150) the result
// is (248, -2, 304, 304): a crop that touches the picture's edge reaches past it in pixels.
// Without a crop or a positive scale the result is an empty rectangle.
QRectF ImageCropCanvas::GetCrop() const {
    if (isZero(imageCrop) || !imageScale || *imageScale <= 0.0) {
        return QRectF();
    }
    const QRectF r = imageCrop.adjusted(-1, -1, 1, 1);
    const double s = *imageScale;
    return QRectF((r.left() - limitRect.left()) / s, (r.top() - limitRect.top()) / s, r.width() / s,
                  r.height() / s);
}

void ImageCropCanvas::resetCornerRects() {
    // The optionals receive empty rectangles instead of being reset; inside() rejects those
    // because no point lies between two equal edges.
    if (isZero(imageCrop)) {
        for (auto* rect : {&corner_TL, &corner_TR, &corner_BL, &corner_BR, &center_L, &center_T,
                           &center_R, &center_B, &mouse_corner_TL, &mouse_corner_TR,
                           &mouse_corner_BL, &mouse_corner_BR, &mouse_center_L, &mouse_center_T,
                           &mouse_center_R, &mouse_center_B, &mouse_in_frame}) {
            *rect = QRectF();
        }
        resetCursorRects();
        return;
    }
    const QRectF& c = imageCrop;
    const double midX = c.center().x();
    const double midY = c.center().y();
    const auto handle = [](double x, double y) { return square(x, y, kHandleSize, kHandleReach); };
    const auto hit = [](double x, double y) { return square(x, y, kHitSize, kHitReach); };
    corner_TL = handle(c.left(), c.top());
    corner_TR = handle(c.right(), c.top());
    corner_BL = handle(c.left(), c.bottom());
    corner_BR = handle(c.right(), c.bottom());
    center_L = handle(c.left(), midY);
    // center_T holds the handle on the bottom edge and center_B the one on the top edge.
    // paintEvent() draws all eight alike; the mouse_ areas below decide which edge is grabbed.
    center_T = handle(midX, c.bottom());
    center_R = handle(c.right(), midY);
    center_B = handle(midX, c.top());
    mouse_corner_TL = hit(c.left(), c.top());
    mouse_corner_TR = hit(c.right(), c.top());
    mouse_corner_BL = hit(c.left(), c.bottom());
    mouse_corner_BR = hit(c.right(), c.bottom());
    mouse_center_L = hit(c.left(), midY);
    mouse_center_T = hit(midX, c.top());
    mouse_center_R = hit(c.right(), midY);
    mouse_center_B = hit(midX, c.bottom());
    // Runs from left + 3 to right - 2, so a crop from 100 to 200 is moved by a press from 103 up
    // to 198. A crop 5 points wide or high, or less, has no such area.
    mouse_in_frame = QRectF(c.left() + 3, c.top() + 3, c.width() - 5, c.height() - 5);
    resetCursorRects();
}

void ImageCropCanvas::resetCursorRects() {
    cursorRects_.clear();
    if (isZero(imageCrop)) {
        return;
    }
    // The order goes from the widest area to the narrowest, since the last match wins: the move
    // cursor must cover the cross, and the handles must cover the move cursor.
    cursorRects_.emplace_back(limitRect, QCursor(Qt::CrossCursor));
    const auto add = [this](const std::optional<QRectF>& rect,
                            const std::optional<QCursor>& cursor) {
        if (rect && cursor) {
            cursorRects_.emplace_back(*rect, *cursor);
        }
    };
    add(imageCrop, cursor_move);
    add(mouse_corner_TL, cursor_resize_lt);
    add(mouse_corner_BR, cursor_resize_lt);
    add(mouse_corner_TR, cursor_resize_rt);
    add(mouse_corner_BL, cursor_resize_rt);
    add(mouse_center_L, cursor_resize_lr);
    add(mouse_center_R, cursor_resize_lr);
    add(mouse_center_T, cursor_resize_tb);
    add(mouse_center_B, cursor_resize_tb);
}

void ImageCropCanvas::updateHoverCursor(const QPointF& p) {
    // Searches backwards so that the rectangle added last is found first.
    for (auto it = cursorRects_.rbegin(); it != cursorRects_.rend(); ++it) {
        if (inside(it->first, p)) {
            setCursor(it->second);
            return;
        }
    }
    unsetCursor();
}

void ImageCropCanvas::setDragCursor(const std::optional<QCursor>& cursor) {
    if (cursor) {
        setCursor(*cursor);
    }
}

void ImageCropCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPainterPath frame;
    frame.addRect(imageCrop);
    // Black and white dashes alternate, so the frame shows on any picture. The
    // thin lines are one device pixel wide and opaque (a pen below one pixel
    // would paint them half transparent); Qt measures dashes in pen widths.
    QPen pen(Qt::black, 0);
    pen.setDashPattern({kDash, kDash});
    painter.strokePath(frame, pen);
    pen.setColor(Qt::white);
    // Starting one dash length into the pattern puts the white dashes exactly in the gaps: black
    // covers 0 to 3, white 3 to 6.
    pen.setDashOffset(kDash);
    painter.strokePath(frame, pen);
    if (isZero(imageCrop)) {
        return;
    }
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::white);
    for (const auto& handle :
         {corner_TL, corner_TR, corner_BL, corner_BR, center_L, center_T, center_R, center_B}) {
        if (handle) {
            painter.drawRect(*handle);
        }
    }
}

void ImageCropCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        mouseDown(event->position());
    }
}

void ImageCropCanvas::mouseMoveEvent(QMouseEvent* event) {
    // button() is NoButton in a move event; the held buttons are only in buttons().
    if (event->buttons() & Qt::LeftButton) {
        mouseDragged(event->position());
    } else {
        updateHoverCursor(event->position());
    }
}

void ImageCropCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        mouseUp();
    }
}

// The inner std::max keeps the upper bound from falling below the lower one, which std::clamp does
// not allow; a view smaller than its margins gives limitRect a negative size.
QPointF ImageCropCanvas::clampToLimit(const QPointF& p) const {
    return QPointF(
        std::clamp(p.x(), limitRect.left(), std::max(limitRect.left(), limitRect.right())),
        std::clamp(p.y(), limitRect.top(), std::max(limitRect.top(), limitRect.bottom())));
}

void ImageCropCanvas::mouseDown(const QPointF& p) {
    if (!image) {
        dragging = DRAGGFLG::NO_DRAGG;
        return;
    }
    const auto begin = [this, &p](DRAGGFLG state, const QPointF& anchor) {
        oldLocation = p;
        dragging = state;
        startPoint = anchor;
    };
    // With no crop yet a press anywhere starts one, its anchor pulled to the nearest point of the
    // picture.
    if (isZero(imageCrop)) {
        imageCrop = QRectF();
        begin(DRAGGFLG::NEWCLOP_DRAGG, clampToLimit(p));
        return;
    }
    const QRectF& c = imageCrop;
    // Each hit area goes with its drag state and the corner that must stay fixed: the opposite one
    // for a corner, an end of the opposite edge for an edge. Corners come first, so they win where
    // the areas of a small crop overlap.
    const std::pair<const std::optional<QRectF>&, std::pair<DRAGGFLG, QPointF>> handles[] = {
        {mouse_corner_TL, {DRAGGFLG::CORNER_TL_DRAGG, c.bottomRight()}},
        {mouse_corner_TR, {DRAGGFLG::CORNER_TR_DRAGG, c.bottomLeft()}},
        {mouse_corner_BL, {DRAGGFLG::CORNER_BL_DRAGG, c.topRight()}},
        {mouse_corner_BR, {DRAGGFLG::CORNER_BR_DRAGG, c.topLeft()}},
        {mouse_center_T, {DRAGGFLG::TOP_DRAGG, c.bottomLeft()}},
        {mouse_center_L, {DRAGGFLG::LEFT_DRAGG, c.topRight()}},
        {mouse_center_B, {DRAGGFLG::BOTTOM_DRAGG, c.topLeft()}},
        {mouse_center_R, {DRAGGFLG::RIGHT_DRAGG, c.topLeft()}},
    };
    for (const auto& [area, grab] : handles) {
        if (inside(area, p)) {
            begin(grab.first, grab.second);
            return;
        }
    }
    if (inside(mouse_in_frame, p)) {
        // The offset from the crop's corner to the pointer lets dragMove() keep the grabbed spot
        // under the pointer; the crop would otherwise jump to it.
        begin(DRAGGFLG::CENTER_DRAGG, p);
        diff_x = p.x() - c.left();
        diff_y = p.y() - c.top();
        return;
    }
    if (inside(QRectF(geometry()), p)) {
        // A ratio crop stays until the first drag replaces it.
        if (!hasRatio()) {
            imageCrop = QRectF();
        }
        begin(DRAGGFLG::NEWCLOP_DRAGG, clampToLimit(p));
    }
}

// A pointer that has not moved since the last event leaves the crop as it is, so a slightly
// off-centre press on a handle does not shift the edge by itself.
void ImageCropCanvas::mouseDragged(const QPointF& p) {
    switch (dragging) {
        case DRAGGFLG::NO_DRAGG:
            return;
        case DRAGGFLG::CORNER_TL_DRAGG:
        case DRAGGFLG::CORNER_BR_DRAGG:
            setDragCursor(cursor_resize_lt);
            endDragEvent(p == oldLocation ? p : dragCorner(p));
            return;
        case DRAGGFLG::CORNER_TR_DRAGG:
        case DRAGGFLG::CORNER_BL_DRAGG:
            setDragCursor(cursor_resize_rt);
            endDragEvent(p == oldLocation ? p : dragCorner(p));
            return;
        // There is no test for an unmoved pointer here: the crop may still be empty, and
        // endDragEvent() would then grow it at (0, 0) instead of at the anchor.
        case DRAGGFLG::NEWCLOP_DRAGG:
            endDragEvent(dragCorner(p));
            return;
        case DRAGGFLG::TOP_DRAGG:
        case DRAGGFLG::BOTTOM_DRAGG:
            setDragCursor(cursor_resize_tb);
            endDragEvent(p == oldLocation ? p : dragVerticalEdge(p));
            return;
        case DRAGGFLG::LEFT_DRAGG:
        case DRAGGFLG::RIGHT_DRAGG:
            setDragCursor(cursor_resize_lr);
            endDragEvent(p == oldLocation ? p : dragHorizontalEdge(p));
            return;
        case DRAGGFLG::CENTER_DRAGG:
            setDragCursor(cursor_move);
            endDragEvent(p == oldLocation ? p : dragMove(p));
            return;
    }
}

// Spans the crop between the anchor and the pointer, so the dragged corner may cross the anchor:
// anchor (100, 100) and pointer (60, 130) give (60, 100, 40, 30).
QPointF ImageCropCanvas::dragCorner(const QPointF& pointer) {
    const QPointF p = clampToLimit(pointer);
    const QPointF& s = startPoint;
    imageCrop = QRectF(std::min(s.x(), p.x()), std::min(s.y(), p.y()), std::abs(s.x() - p.x()),
                       std::abs(s.y() - p.y()));
    if (hasRatio()) {
        applyCornerRatio(p);
    }
    return p;
}

// Compares by cross-multiplying, which also works for a crop of no width or height. For 1 : 1,
// anchor (100, 100) and pointer (60, 130), the width 40 is too long; it becomes 30, laid to the
// left of the anchor, and the crop is (70, 100, 30, 30).
void ImageCropCanvas::applyCornerRatio(const QPointF& p) {
    const QPointF& s = startPoint;
    // The anchor stays; the side that is too long for the ratio shrinks.
    if (imageCrop.height() * aspectX > imageCrop.width() * aspectY) {
        const double h = std::abs(p.x() - s.x()) * aspectY / aspectX;
        const double e = s.y() <= p.y() ? s.y() + h : s.y() - h;
        imageCrop.setTop(std::min(e, s.y()));
        imageCrop.setHeight(std::abs(s.y() - e));
    } else {
        const double w = std::abs(p.y() - s.y()) * aspectX / aspectY;
        const double e = s.x() <= p.x() ? s.x() + w : s.x() - w;
        imageCrop.setLeft(std::min(e, s.x()));
        imageCrop.setWidth(std::abs(s.x() - e));
    }
}

QPointF ImageCropCanvas::dragVerticalEdge(const QPointF& pointer) {
    const QPointF p = clampToLimit(pointer);
    imageCrop = edgeDrag(imageCrop, startPoint, p, limitRect, aspectX, aspectY);
    return p;
}

// A left or right edge drag is a top or bottom edge drag with x and y swapped.
QPointF ImageCropCanvas::dragHorizontalEdge(const QPointF& pointer) {
    const QPointF p = clampToLimit(pointer);
    // The ratio is swapped together with the axes: 2 : 1 is 1 : 2 in the exchanged coordinates.
    imageCrop = transposed(edgeDrag(transposed(imageCrop), transposed(startPoint), transposed(p),
                                    transposed(limitRect), aspectY, aspectX));
    return p;
}

QPointF ImageCropCanvas::dragMove(const QPointF& p) {
    imageCrop.moveTo(p.x() - diff_x, p.y() - diff_y);
    // In this order: for a crop larger than the picture the right and bottom
    // clamps come last and win.
    if (imageCrop.left() < limitRect.left()) {
        imageCrop.moveLeft(limitRect.left());
    }
    if (imageCrop.top() < limitRect.top()) {
        imageCrop.moveTop(limitRect.top());
    }
    if (imageCrop.right() > limitRect.right()) {
        imageCrop.moveLeft(limitRect.right() - imageCrop.width());
    }
    if (imageCrop.bottom() > limitRect.bottom()) {
        imageCrop.moveTop(limitRect.bottom() - imageCrop.height());
    }
    // Retakes the offset after clamping, so the crop follows as soon as the pointer turns back.
    // With the limit at 5, an offset of 20 and the pointer at 10, the left edge is held at 5 and
    // the offset becomes 5; the pointer at 12 then puts it at 7.
    diff_x = p.x() - imageCrop.left();
    diff_y = p.y() - imageCrop.top();
    return p;
}

void ImageCropCanvas::endDragEvent(const QPointF& p) {
    // Grows the crop only when both sides are below one point, so a long thin crop is kept. With a
    // ratio the longer side becomes 1: 4 : 3 gives 1 x 0.75.
    if (imageCrop.width() < 1 && imageCrop.height() < 1) {
        if (!hasRatio()) {
            imageCrop.setSize(QSizeF(1, 1));
        } else if (aspectX >= aspectY) {
            imageCrop.setSize(QSizeF(1, aspectY / aspectX));
        } else {
            imageCrop.setSize(QSizeF(aspectX / aspectY, 1));
        }
    }
    // Caps the size and leaves the origin where it is. hasRatio() is tested first because
    // limitCropRect has no meaning for a free crop.
    if (hasRatio() && (imageCrop.width() >= limitCropRect.width() ||
                       imageCrop.height() >= limitCropRect.height())) {
        imageCrop.setSize(limitCropRect.size());
    }
    resetCornerRects();
    update();
    oldLocation = p;
}

void ImageCropCanvas::mouseUp() {
    // A press that dropped the crop and was not followed by a move leaves the old handles and hit
    // areas behind; they are emptied here.
    if (isZero(imageCrop)) {
        resetCornerRects();
        update();
    }
    resetCursorRects();
    oldLocation = QPointF();
    dragging = DRAGGFLG::NO_DRAGG;
    update();
}

}  // namespace kalvero
