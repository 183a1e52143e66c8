#include "q2app/MainWindow/MainDialogFactory.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>

#include "CommonSource/Controls/ThemedDialog.h"
#include "platform/core/Clock.h"
#include "q2app/Dialog/DialogFirmwareCheck.h"
#include "q2app/Dialog/Q2Dialog.h"

namespace kalvero::q2 {

namespace {

constexpr double kCloseDelay = 0.5;

}  // namespace

std::shared_ptr<ThemedDialog> MainDialogFactory::make(MainDialog dialog) {
    switch (dialog) {
        case MainDialog::FirmwareCheck:
            return std::make_shared<DialogFirmwareCheck>();
        default:
            return nullptr;
    }
}

void MainDialogFactory::closeAllWindow(ThemedDialog& dialog) {
    // The older program's own dialogs also close a file chooser they have up.
    if (auto* own = dynamic_cast<Q2Dialog*>(&dialog)) {
        own->closeAllWindow();
        return;
    }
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
