#pragma once

#include <QWidget>

namespace kalvero {

// A one-pixel line in the theme's separator colour along the outline of a
// dialog or a pop-up (WindowOutline), drawn wherever no drop shadow sets the
// window off from one of the same colour below it, so that a message box over
// a dialog does not merge with it: while nothing composites, always on a
// window that casts no shadow, and always in the dark theme, whose black
// shadow does not show on a black window. It lies over the window's views,
// follows the window's size and takes no input. Whether it draws is decided
// at each drawing, so it follows a change of theme or of compositing.
class WindowEdge : public QWidget {
  public:
    // Made as a child of `window`, which owns it; `shaded` when the window
    // casts a shadow while something composites.
    WindowEdge(QWidget* window, bool shaded);

    // Gives `window` its edge, unless it has one.
    static void addTo(QWidget& window, bool shaded = true);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // Takes the window's size and draws again.
    void follow();
    // Whether the line is drawn: where no shadow sets the window off.
    bool drawsLine() const;

    bool shaded_;
};

}  // namespace kalvero
