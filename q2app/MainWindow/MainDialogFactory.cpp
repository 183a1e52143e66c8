/*
 * Creates the main window's dialogs, runs the key chord capture and ends dialogs from outside. The
 * creating part only hands back an object for the caller to keep and run, while the capture fills
 * its dialog, runs it and returns the result in one call. Ending takes one of two paths: the
 * dialog's own closing, or a hide followed by a delayed end of the modal run.
 */
#include "q2app/MainWindow/MainDialogFactory.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>

#include "CommonSource/Controls/ThemedDialog.h"
#include "platform/core/Clock.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Dialog/DialogCustomKeySetting.h"
#include "q2app/Dialog/DialogFirmwareCheck.h"
#include "q2app/Dialog/DialogMProfileLoad.h"
#include "q2app/Dialog/DialogMProfileSave.h"
#include "q2app/Dialog/DialogProfileLoad.h"
#include "q2app/Dialog/DialogProfileSave.h"
#include "q2app/Dialog/Q2Dialog.h"

namespace kalvero::q2 {

namespace {

constexpr double kCloseDelay = 0.5;

}  // namespace

std::shared_ptr<ThemedDialog> MainDialogFactory::make(MainDialog dialog) {
    switch (dialog) {
        case MainDialog::ProfileSave:
            return std::make_shared<DialogProfileSave>();
        case MainDialog::ProfileLoad:
            return std::make_shared<DialogProfileLoad>();
        case MainDialog::MProfileSave:
            return std::make_shared<DialogMProfileSave>();
        case MainDialog::MProfileLoad:
            return std::make_shared<DialogMProfileLoad>();
        case MainDialog::FirmwareCheck:
            return std::make_shared<DialogFirmwareCheck>();
        default:
            return nullptr;
    }
}

std::optional<std::vector<std::int64_t>> MainDialogFactory::captureCustomKey(
    std::shared_ptr<ThemedDialog>& field, std::vector<std::int64_t> keys) {
    // Both the field and this local own the dialog, so replacing the field during the run does not
    // destroy it.
    const std::shared_ptr<DialogCustomKeySetting> dialog = DialogCustomKeySetting::loadUI();
    field = dialog;
    dialog->customKeyCodeList = std::move(keys);
    dialog->showCustomText();
    dialog->okButton->setEnabled(!dialog->customKeyCodeList.empty());
    // The callback writes to this local, so it has to run before runFromMainWindow returns; a code
    // other than 1 leaves it empty.
    std::optional<std::vector<std::int64_t>> chord;
    dialog->runFromMainWindow(true, [&dialog, &chord](int code) {
        if (code == 1) {
            chord = dialog->customKeyCodeList;
        }
    });
    return chord;
}

void MainDialogFactory::closeAllWindow(ThemedDialog& dialog) {
    // The program's own dialogs also close a chooser or failure box over them.
    if (auto* own = dynamic_cast<Q2Dialog*>(&dialog)) {
        own->closeAllWindow();
        return;
    }
    if (QWidget* window = dialog.window()) {
        window->hide();
    }
    const auto delay =
        std::chrono::duration_cast<std::chrono::milliseconds>(platform::Clock::toReal(kCloseDelay));
    // The dialog may be destroyed during the wait. As the timer's context it then cancels the
    // call, and the weak pointer does not prolong its life.
    QTimer::singleShot(static_cast<int>(delay.count()), &dialog,
                       [target = QPointer<ThemedDialog>(&dialog)] {
                           if (!target.isNull()) {
                               target->endModal(0);
                           }
                       });
}

}  // namespace kalvero::q2
