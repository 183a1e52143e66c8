#pragma once

#include <QPointer>

#include "CommonSource/Controls/ZTBackgroundView.h"

namespace kalvero {

class ZTIconButton;

// The main window's header: dragging it moves the window, a double click
// toggles full screen. It keeps the minimise and full-screen buttons by the
// window's full-screen state whenever that state changes, whoever changed
// it: a double click here, the full-screen button, or the window manager
// (its key bindings, its own maximise, leaving full screen from outside).
class ZTHeaderBarView : public ZTBackgroundView {
  public:
    using ZTBackgroundView::ZTBackgroundView;

    // Heads `window` with its minimise and full-screen buttons: sets them by
    // the window's state now and at each change of it.
    void head(QWidget& window, ZTIconButton* minimise, ZTIconButton* fullScreen);

    QPointer<QWidget> baseWindow;
    QPointer<ZTIconButton> minButton;
    QPointer<ZTIconButton> maxButton;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // In full screen the minimise button is disabled and the full-screen
    // button shows the way out; otherwise the minimise button is enabled and
    // the full-screen button shows the way in.
    void showFullScreenState();

    int clickCount_ = 0;
};

}  // namespace kalvero
