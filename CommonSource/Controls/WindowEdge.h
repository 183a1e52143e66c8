#pragma once

#include <QWidget>

namespace kalvero {

// A one-pixel line in the theme's separator colour along the outline of a
// dialog or a pop-up (WindowOutline), shown only while nothing composites:
// then no drop shadow sets the window off from one of the same colour below
// it, and a message box over a dialog would merge with it. It lies over the
// window's views, follows the window's size and takes no input.
class WindowEdge : public QWidget {
  public:
    // Made as a child of `window`, which owns it.
    explicit WindowEdge(QWidget* window);

    // Gives `window` its edge, unless it has one.
    static void addTo(QWidget& window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // Takes the window's size and shows while nothing composites.
    void follow();
};

}  // namespace kalvero
