#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace kalvero {

// The drop shadow of a clear, borderless window (a dialog, a message box, a
// pop-up menu) drawn in the window's own surface, where the window system
// composites every window and a second window cannot be laid under another
// (Wayland). The window is larger than its body by a clear margin, the same
// on every side, so that a window the window system centres keeps its body
// where it would be; the shadow is painted in that margin, and the margin
// takes no input: the window's input region is its body (a press that a
// pop-up's grab brings to the margin goes to the window, not to the shadow).
class SurfaceShadow : public QWidget {
  public:
    // Made as a child of `window`, under its other views; shades `body`, a
    // view of `window` that lies inside the margin.
    SurfaceShadow(QWidget* window, QWidget& body);

    // The clear margin on each side of the body: room for the blur and the
    // shadow's drop.
    static int margin();

    // Moves the views of `window` into a new body of the window's size,
    // grows the window by the margin on every side, with the body in its
    // middle, and shades the body. Returns the body, which the window owns.
    static QWidget& wrapViewsOf(QWidget& window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // Takes the window's size and draws the body's outline again.
    void remake();
    // Gives the window system the body as the window's input region.
    void takeInputInBody();

    QPointer<QWidget> body_;
    QImage shadow_;
    bool remaking_ = false;
};

}  // namespace kalvero
