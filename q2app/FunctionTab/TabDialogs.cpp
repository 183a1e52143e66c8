/*
 * Maps a menu row to its dialog, runs it through runKept and applies the outcome to AppParam or
 * the main window. The caller supplies the main window, so there is no missing-window case. The
 * folder, keyboard and firmware dialogs start from a path in AppParam and write it back on OK
 * alone.
 */
#include "q2app/FunctionTab/TabDialogs.h"

#include "q2app/Dialog/DialogAppendKeyboard.h"
#include "q2app/Dialog/DialogFirmwareFileSelect.h"
#include "q2app/Dialog/DialogIndicatorLedSettings.h"
#include "q2app/Dialog/DialogProfileFolderSelect.h"
#include "q2app/Utility/IMainViewControllerQ2.h"

namespace kalvero::q2 {

// The caller keeps the concrete type, to read filePath after the run, while the field holds the
// same object as a ThemedDialog. Assigning before the run makes the dialog reachable through the
// main window while it is open.
template <class Dialog>
bool TabDialogs::runKept(std::shared_ptr<ThemedDialog>& field,
                         const std::shared_ptr<Dialog>& dialog) {
    field = dialog;
    return dialog->runFromMainWindow() == 1;
}

// False tells the caller that nothing was run and the row is still its own to handle.
bool TabDialogs::openFor(FunctionItem function, IMainViewControllerQ2& main) {
    switch (function) {
        case FunctionItem::IndicatorLedSettings:
            indicatorLedSettings(main);
            return true;
        case FunctionItem::FWUpdate:
            firmwareUpdate(main);
            return true;
        case FunctionItem::FolderSetting:
            profileFolder(main);
            return true;
        case FunctionItem::AppendDevice:
            appendKeyboard(main);
            return true;
        default:
            return false;
    }
}

void TabDialogs::indicatorLedSettings(IMainViewControllerQ2& main) {
    runKept(main.dialogIndicatorLedSettings, std::make_shared<DialogIndicatorLedSettings>());
}

void TabDialogs::profileFolder(IMainViewControllerQ2& main) {
    const auto dialog = std::make_shared<DialogProfileFolderSelect>(AppParam::userProfileFilePath);
    if (runKept(main.dialogProfileFolderSelect, dialog)) {
        AppParam::userProfileFilePath = dialog->filePath;
    }
}

void TabDialogs::appendKeyboard(IMainViewControllerQ2& main) {
    const auto dialog = std::make_shared<DialogAppendKeyboard>(AppParam::firmwareFilePath);
    if (runKept(main.dialogAppendKeyboard, dialog)) {
        AppParam::firmwareFilePath = dialog->filePath;
        main.appendKeyboardProfileList();
    }
}

void TabDialogs::firmwareUpdate(IMainViewControllerQ2& main) {
    main.setDialogMask(true);
    if (AppParam::keyboardSettingsChanged) {
        // The store's prompt finds the mask up and leaves it; the store
        // reports its own failure.
        const AppError saved = main.onSaveTheKeyboard();
        // NoError and UiCancel both go on to the file dialog. After another result no dialog will
        // run, so the mask raised above is taken down here.
        if (saved != AppError::NoError && saved != AppError::UiCancel) {
            main.removeMaskView();
            return;
        }
    }
    const auto dialog = std::make_shared<DialogFirmwareFileSelect>(AppParam::firmwareFilePath);
    dialog->mainController = &main;
    if (runKept(main.dialogFirmwareFileSelect, dialog)) {
        AppParam::firmwareFilePath = dialog->filePath;
        main.execFirmwareUpdate();
    }
}

}  // namespace kalvero::q2
