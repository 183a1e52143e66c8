#include "q2app/MainWindow/MainWindow.h"

#include <QCloseEvent>

namespace kalvero::q2 {

MainWindow::MainWindow() {
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("KALVERO Q2 Software"));
    setFixedSize(kWidth, kHeight);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The window stays until the quit path has agreed and ended the program.
    event->ignore();
    if (onCloseRequest) {
        onCloseRequest();
    }
}

}  // namespace kalvero::q2
