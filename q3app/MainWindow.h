#pragma once

#include <QWidget>
#include <functional>

namespace kalvero::q3 {

// The main window of KALVERO Q3 Software: frameless, drawn entirely by its
// views. Closing it is a quit request, which the owner answers; a resize is
// passed on so the panel strip can re-centre.
class MainWindow : public QWidget {
  public:
    MainWindow();

    std::function<void()> onCloseRequest;
    std::function<void()> onResize;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace kalvero::q3
