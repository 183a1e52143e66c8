/*
 * Runs a dialog for a menu row and stores the chosen path in AppParam when the dialog answers 1;
 * other answers leave the paths as they were. open picks the method by function. Each method looks
 * up the current main window, does nothing without one, and puts its dialog in a field of that
 * window before running it.
 */
#include "q2app/FunctionTab/OtherSettingDialogs.h"

#include "q2app/Dialog/DialogAppendKeyboard.h"
#include "q2app/Dialog/DialogFirmwareFileSelect.h"
#include "q2app/Dialog/DialogProfileFolderSelect.h"
#include "q2app/Utility/IMainViewControllerQ2.h"

namespace kalvero::q2 {

void OtherSettingDialogs::open(FunctionItem function) {
    switch (function) {
        case FunctionItem::FWUpdate:
            firmwareUpdate();
            break;
        case FunctionItem::FolderSetting:
            folderSetting();
            break;
        case FunctionItem::AppendDevice:
            appendDevice();
            break;
        default:
            break;
    }
}

void OtherSettingDialogs::firmwareUpdate() {
    auto* main = IMainViewControllerQ2::current();
    if (main == nullptr) {
        return;
    }
    // Raised before the save so that a question it asks appears over the mask; from here on each
    // way out has to call removeMaskView.
    main->setDialogMask(true);
    if (AppParam::keyboardSettingsChanged) {
        const AppError saved = main->onSaveTheKeyboard();
        // UiCancel still lets the update go on; another error ends it here.
        if (saved != AppError::NoError && saved != AppError::UiCancel) {
            main->removeMaskView();
            return;
        }
    }
    auto dialog = std::make_shared<DialogFirmwareFileSelect>(AppParam::firmwareFilePath);
    dialog->mainController = main;
    main->dialogFirmwareFileSelect = dialog;
    // The mask is up already, from before the question about unsaved changes.
    if (dialog->runFromMainWindow(false) == 1) {
        AppParam::firmwareFilePath = dialog->filePath;
        main->execFirmwareUpdate();
    }
    main->removeMaskView();
}

void OtherSettingDialogs::folderSetting() {
    auto* main = IMainViewControllerQ2::current();
    if (main == nullptr) {
        return;
    }
    auto dialog = std::make_shared<DialogProfileFolderSelect>(AppParam::userProfileFilePath);
    main->dialogProfileFolderSelect = dialog;
    if (dialog->runFromMainWindow() == 1) {
        AppParam::userProfileFilePath = dialog->filePath;
    }
}

// Shares AppParam::firmwareFilePath with firmwareUpdate, so a file accepted here is also the path
// the next firmware dialog is given.
void OtherSettingDialogs::appendDevice() {
    auto* main = IMainViewControllerQ2::current();
    if (main == nullptr) {
        return;
    }
    auto dialog = std::make_shared<DialogAppendKeyboard>(AppParam::firmwareFilePath);
    main->dialogAppendKeyboard = dialog;
    if (dialog->runFromMainWindow() == 1) {
        AppParam::firmwareFilePath = dialog->filePath;
        main->appendKeyboardProfileList();
    }
}

}  // namespace kalvero::q2
