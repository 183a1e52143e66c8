#pragma once

#include <QWidget>

namespace kalvero {

// The band along the edges and corners of a main window, inside its outline
// (WindowOutline), by which the user resizes it as any desktop window: over
// it the pointer takes the resize shape of that edge or corner, and a press
// has the window system carry out the resize (the window manager then sizes
// the window live). It lies over the window's views, so a press on it is not
// taken by a background that moves the window, and it is cut to the band, so
// everything further in takes its presses as before. A mask laid over the
// window later lies over the band too. There is none while the window is
// maximised or in full screen, where the window system keeps its size.
class WindowResizeBand : public QWidget {
  public:
    // How far in from the outline the band reaches.
    static constexpr int kWidth = 6;
    // How far along each edge from a corner a press takes the corner.
    static constexpr int kCornerReach = 24;

    // Made as a child of `window`, which owns it; made after the window's
    // views, so that it lies over them.
    explicit WindowResizeBand(QWidget* window);

    // The edges a press at `point` (the window's coordinates) moves: none
    // away from the band.
    Qt::Edges edgesAt(QPoint point) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    // Takes the window's size and state.
    void follow();
    void showShapeFor(Qt::Edges edges);
    // Gives the window's backing store room for the sizes a live resize
    // goes through next, from the first press on the band on.
    void keepStoreRoom();

    // The growth of each side that makes the store's room: its area just
    // under twice the window's.
    static constexpr double kStoreGrowth = 1.4;

    Qt::Edges shownFor_;
    // Whether the window's store keeps room: once the band was pressed.
    bool keepsStoreRoom_ = false;
    // The area, in pixels, the window's store holds: the room made for it,
    // or the window's own area once the window system made it anew for a
    // window that shrank; 0 while maximised or in full screen, where the
    // window system sizes it alone.
    qint64 storeRoom_ = 0;
};

}  // namespace kalvero
