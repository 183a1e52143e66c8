/*
 * Turns a MainDialog value into a newly made dialog, behind its common base so that the caller
 * needs no dialog class. Each call makes a new one, so no state carries over from an earlier
 * opening.
 */
#include "q3app/MainDialogFactory.h"

#include "q3app/Dialog/DialogAccessorySettings.h"
#include "q3app/Dialog/DialogDeviceReset.h"
#include "q3app/Dialog/DialogFirmwareCheck.h"
#include "q3app/Dialog/DialogPrint.h"
#include "q3app/Dialog/DialogProfileManager.h"
#include "q3app/Dialog/DialogSettings.h"

namespace kalvero::q3 {
namespace {

// Fills a dialog that refreshes the panels and tells the hub afterwards.
template <class Dialog>
std::shared_ptr<ThemedDialog> withOpener(const MainDialogOpener& opener) {
    // Held by its own type until the fields are set, because they are reached through the concrete
    // class; the return converts it to the base.
    auto dialog = std::make_shared<Dialog>();
    dialog->initControlPanel = opener.initControlPanel;
    dialog->nowDeviceName = opener.nowDeviceName;
    dialog->nowHardNumber = opener.nowHardNumber;
    return dialog;
}

// A dialog that reads its values when it is made ready.
template <class Dialog>
std::shared_ptr<ThemedDialog> initialised() {
    // InitDialogItem() runs before the caller gets the dialog, so the values are those at the time
    // of opening.
    auto dialog = std::make_shared<Dialog>();
    dialog->InitDialogItem();
    return dialog;
}

}  // namespace

std::shared_ptr<ThemedDialog> MainDialogFactory::make(MainDialog dialog,
                                                      const MainDialogOpener& opener) {
    switch (dialog) {
        case MainDialog::ProfileManager:
            return withOpener<DialogProfileManager>(opener);
        case MainDialog::DeviceReset:
            return withOpener<DialogDeviceReset>(opener);
        case MainDialog::AccessorySettings:
            return initialised<DialogAccessorySettings>();
        case MainDialog::Print:
            return initialised<DialogPrint>();
        case MainDialog::Settings: {
            // Both pointers are null when the caller passes the default opener.
            auto settings =
                std::make_shared<DialogSettings>(opener.keyboardViewController, opener.mainView);
            settings->InitDialogItem();
            return settings;
        }
        case MainDialog::FirmwareCheck:
            return std::make_shared<DialogFirmwareCheck>();
    }
    // Reached for a value outside the enumerators; callers then get null.
    return nullptr;
}

}  // namespace kalvero::q3
