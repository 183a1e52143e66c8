#pragma once

#include <QObject>

class QApplication;
class QEvent;
class QWidget;

namespace kalvero {

// What the programs' windows look like beyond what any one window draws:
// every pop-up list and menu opens in the theme's colours and with an edge
// where nothing composites (WindowEdge), and a window with clear pixels
// (rounded corners) is cut to its outline (WindowOutline) while nothing
// composites, since the window system would show its clear pixels black. It
// watches every window of the application, so a new menu or dialog needs
// nothing of its own. The programs call install() once their application
// exists; it also hands the keys to an open pop-up (platform::PopupKeys).
class ProgramLook : public QObject {
  public:
    static void install();

    // Made by install(), as a child of the application.
    explicit ProgramLook(QApplication* application);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Every shown window with clear pixels takes the shape the compositor's
    // presence asks for.
    void reshapeWindows();
    void fitShape(QWidget& window);
};

}  // namespace kalvero
