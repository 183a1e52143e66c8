#pragma once

#include <QWidget>
#include <functional>

namespace kalvero::q2 {

// The main window of KALVERO Q2 Software: frameless and of one size, drawn
// entirely by its views. Closing it is a quit request, which the owner answers.
class MainWindow : public QWidget {
  public:
    MainWindow();

    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 680;

    std::function<void()> onCloseRequest;
    // Told when an application-modal window starts (true) or stops (false)
    // blocking this one.
    std::function<void(bool blocked)> onBlocked;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
};

}  // namespace kalvero::q2
