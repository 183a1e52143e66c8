#pragma once

#include <QCursor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CommonSource/Utility/AppError.h"
#include "CommonSource/Utility/EnumTable.h"

namespace kalvero {

// clang-format off
#define KALVERO_DRAGGFLG(KV_X, KV_E)                                                         \
    KV_X(KV_E, NO_DRAGG, 0) KV_X(KV_E, NEWCLOP_DRAGG) KV_X(KV_E, CENTER_DRAGG)             \
    KV_X(KV_E, CORNER_TL_DRAGG) KV_X(KV_E, CORNER_TR_DRAGG) KV_X(KV_E, CORNER_BL_DRAGG)    \
    KV_X(KV_E, CORNER_BR_DRAGG) KV_X(KV_E, TOP_DRAGG) KV_X(KV_E, LEFT_DRAGG)               \
    KV_X(KV_E, BOTTOM_DRAGG) KV_X(KV_E, RIGHT_DRAGG)
KALVERO_ENUM(DRAGGFLG, KALVERO_DRAGGFLG)
// clang-format on

// The crop editor laid over a picture: it fits the loaded picture into its own
// area, keeps the crop rectangle (optionally of a fixed width : height ratio),
// draws it as a dashed frame with eight handles, and lets the user draw, move
// and resize it. Coordinates are the view's own, origin top-left, in points;
// GetCrop() converts the crop into picture pixels.
class ImageCropCanvas : public QWidget {
  public:
    using DRAGGFLG = kalvero::DRAGGFLG;

    // With `withCursors` the canvas takes the move and resize cursors from the
    // resources, as the dialog's layout does; without, it shows no cursors.
    explicit ImageCropCanvas(QWidget* parent = nullptr, bool withCursors = true);

    static constexpr bool isFlipped() { return true; }

    AppError LoadImage(const std::string& path);
    QRectF GetCrop() const;
    void resetCornerRects();
    void resetCursorRects();

    std::optional<std::string> imagePath = std::string();
    std::optional<QImage> image;
    QRectF imageCrop;
    double aspectX = 0.0;
    double aspectY = 0.0;
    QRectF limitRect;
    QRectF limitCropRect;
    std::optional<QCursor> cursor_resize_rt;
    std::optional<QCursor> cursor_resize_lt;
    std::optional<QCursor> cursor_resize_tb;
    std::optional<QCursor> cursor_resize_lr;
    std::optional<QCursor> cursor_move;
    DRAGGFLG dragging = DRAGGFLG::NO_DRAGG;
    double diff_x = 0.0;
    double diff_y = 0.0;
    std::optional<double> imageScale;
    QPointF oldLocation;
    QPointF startPoint;
    std::optional<QRectF> corner_TL, corner_TR, corner_BL, corner_BR;
    std::optional<QRectF> center_L, center_T, center_R, center_B;
    std::optional<QRectF> mouse_corner_TL, mouse_corner_TR, mouse_corner_BL, mouse_corner_BR;
    std::optional<QRectF> mouse_center_L, mouse_center_T, mouse_center_R, mouse_center_B;
    std::optional<QRectF> mouse_in_frame;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool hasRatio() const { return aspectX != 0.0 && aspectY != 0.0; }
    QPointF clampToLimit(const QPointF& p) const;
    void fitPicture(const QSize& pixels);
    void mouseDown(const QPointF& p);
    void mouseDragged(const QPointF& p);
    void mouseUp();
    QPointF dragCorner(const QPointF& p);
    QPointF dragVerticalEdge(const QPointF& p);
    QPointF dragHorizontalEdge(const QPointF& p);
    QPointF dragMove(const QPointF& p);
    void applyCornerRatio(const QPointF& p);
    void endDragEvent(const QPointF& p);
    void setDragCursor(const std::optional<QCursor>& cursor);
    void updateHoverCursor(const QPointF& p);

    // What resetCursorRects() built: rectangles and their cursors in the order
    // added; a later rectangle wins where they overlap.
    std::vector<std::pair<QRectF, QCursor>> cursorRects_;
};

}  // namespace kalvero
