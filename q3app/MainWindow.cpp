#include "q3app/MainWindow.h"

#include <QCloseEvent>

#include "q3app/MainWindowMetrics.h"

namespace kalvero::q3 {

MainWindow::MainWindow() {
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("KALVERO Q3 Software"));
    setMinimumSize(MainWindowMetrics::kMinimumSize);
    resize(MainWindowMetrics::kDefaultSize);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The quit path decides; if it agrees the process ends inside the call.
    event->ignore();
    if (onCloseRequest) {
        onCloseRequest();
    }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (onResize) {
        onResize();
    }
}

}  // namespace kalvero::q3
