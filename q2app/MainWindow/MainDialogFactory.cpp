#include "q2app/MainWindow/MainDialogFactory.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>

#include "CommonSource/Controls/ThemedDialog.h"
#include "platform/core/Clock.h"

namespace kalvero::q2 {

namespace {

constexpr double kCloseDelay = 0.5;

}  // namespace

std::shared_ptr<ThemedDialog> MainDialogFactory::make(MainDialog) {
    return nullptr;
}

void MainDialogFactory::closeAllWindow(ThemedDialog& dialog) {
    if (QWidget* window = dialog.window()) {
        window->hide();
    }
    const auto delay =
        std::chrono::duration_cast<std::chrono::milliseconds>(platform::Clock::toReal(kCloseDelay));
    QTimer::singleShot(static_cast<int>(delay.count()), &dialog,
                       [target = QPointer<ThemedDialog>(&dialog)] {
                           if (!target.isNull()) {
                               target->endModal(0);
                           }
                       });
}

}  // namespace kalvero::q2
