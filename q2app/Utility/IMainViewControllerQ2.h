#pragma once

#include <cstddef>
#include <memory>

#include "q2app/Utility/AppParam.h"
#include "q2app/Utility/IMainController.h"
#include "q2app/Utility/Q2Enums.h"

class QWidget;

namespace kalvero {
class ThemedDialog;
}  // namespace kalvero

namespace kalvero::q2 {

class KeyboardView;

// What the tabs and dialogs of KALVERO Q2 Software ask of its main window
// beyond what the lower layers ask (IMainController). The window controller
// implements it; tabs and dialogs reach it through current(), so they build
// without the window library. All calls on the main thread.
class IMainViewControllerQ2 : public IMainController {
  public:
    // The main window registered in AppParam::mainController, or none.
    static IMainViewControllerQ2* current() {
        return dynamic_cast<IMainViewControllerQ2*>(AppParam::mainController);
    }

    // Dialogs kept while they are open so that an unplug or a failed command
    // can end them; the opener stores the dialog here (replacing the one
    // before) and the window closes the ones whose window is still up.
    std::shared_ptr<ThemedDialog> dialogCustomKeySetting;
    std::shared_ptr<ThemedDialog> dialogIndicatorLedSettings;
    std::shared_ptr<ThemedDialog> dialogAppendKeyboard;
    std::shared_ptr<ThemedDialog> dialogProfileFolderSelect;
    std::shared_ptr<ThemedDialog> dialogFirmwareFileSelect;
    std::shared_ptr<ThemedDialog> dialogProfileSave;
    std::shared_ptr<ThemedDialog> dialogMProfileSave;
    std::shared_ptr<ThemedDialog> dialogProfileLoad;
    std::shared_ptr<ThemedDialog> dialogMProfileLoad;

    // ---- Views the tabs anchor their menus to (owned by the window).

    // The main window.
    virtual QWidget* baseWindow() const = 0;
    virtual QWidget* closeButton() const = 0;
    // The body view that tab menus are added to.
    virtual QWidget* mainView() const = 0;
    virtual QWidget* mainHeaderView() const = 0;
    virtual QWidget* tabBarView() const = 0;
    // The tab buttons: apcTabView (ApcSetting), settingTabView (OtherSetting),
    // mouseButtonTabView (MButtonSetting), mouseOtherTabView (MOtherSetting)
    // and the others by their tab; none for None.
    virtual QWidget* tabView(FunctionTab tab) const = 0;
    // The APC mode label on the tab bar (apcTabMenuSelectView): its one row
    // shows `title`.
    virtual void setApcTabMenuSelectTitle(const std::string& title) = 0;

    // ---- State.

    // How many devices the device list offers.
    virtual std::size_t deviceListCount() const = 0;

    // ---- Services.

    // Selects a tab: its button active, its picture shown, its initSetting() run.
    virtual void selectFunctionTab(FunctionTab tab) = 0;
    // Asks, and has the device store its settings; UiCancel on No.
    virtual AppError onSaveTheKeyboard() = 0;
    // Runs the firmware update of the connected device with
    // AppParam::firmwareFilePath.
    virtual void execFirmwareUpdate() = 0;
    // Copies the definition at AppParam::firmwareFilePath into the shared
    // definitions folder and refreshes the device list.
    virtual void appendKeyboardProfileList() = 0;
    // The mouse tabs' pictures for a lift-off distance and an LED state.
    virtual void setMSensorTabBodyImage(LoD inLoD) = 0;
    virtual void metMLedTabBodyImage(LedColor inColor, Indicator inIndicator, Logo inLogo) = 0;
    // The footer's profile save and load buttons.
    virtual void buttonSaveClick() = 0;
    virtual void buttonLoadClick() = 0;
    // Closes every dialog kept above whose window is up (the unplug path).
    virtual void plugInOffKeyboard() = 0;
};

}  // namespace kalvero::q2
