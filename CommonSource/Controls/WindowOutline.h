#pragma once

#include <QRegion>

class QWidget;

namespace kalvero {

class ZTView;

// The outline a window with clear pixels draws: the rounded rectangle of the
// themed view that paints its ground (its body: a main window's view, a
// dialog's base view, a pop-up menu's panel), taken at the window's own
// size. The body's layer is the one definition of the corners: the view
// paints its ground with it, and where nothing composites the window is cut
// to it and edged along it. Since it is taken at the window's size, it is
// right as soon as the window is resized, before its views are laid out
// again. A window whose body is not named has a plain rectangle for outline
// (a filled view covers it).
class WindowOutline {
  public:
    WindowOutline() = delete;

    // `body` covers the window it is in and draws its outline.
    static void drawnBy(ZTView& body);

    // The pixels inside the outline of `window` at its current size: those
    // whose centre it holds.
    static QRegion region(const QWidget& window);
    // The outermost of those pixels, a band `width` pixels deep: those whose
    // neighbours `width` away along either axis are not all inside.
    static QRegion band(const QWidget& window, int width);
    // The outermost of those pixels, a line one pixel wide.
    static QRegion edge(const QWidget& window);
};

}  // namespace kalvero
