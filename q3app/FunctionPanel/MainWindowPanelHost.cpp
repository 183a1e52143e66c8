#include "q3app/FunctionPanel/MainWindowPanelHost.h"

#include <memory>

#include "CommonSource/Controls/ZTPopupButton.h"
#include "CommonSource/Controls/ZTRadioButton.h"
#include "q3app/Dialog/DialogEcoModeCustom.h"
#include "q3app/Dialog/DialogEditText.h"
#include "q3app/IMainViewControllerQ3.h"

namespace kalvero::q3 {

void MainWindowPanelHost::setRerirezedDeviceError(std::int64_t location) {
    if (auto* window = IMainViewControllerQ3::current()) {
        window->setRerirezedDeviceError(location);
    }
}

void MainWindowPanelHost::setNowDeviceName(const std::string& name) {
    if (auto* window = IMainViewControllerQ3::current()) {
        window->nowDeviceName = name;
    }
}

void MainWindowPanelHost::setNowHardNumber(const std::string& number) {
    if (auto* window = IMainViewControllerQ3::current()) {
        window->nowHardNumber = number;
    }
}

std::string MainWindowPanelHost::nowHardNumber() const {
    const auto* window = IMainViewControllerQ3::current();
    return window != nullptr ? window->nowHardNumber : std::string();
}

QLabel* MainWindowPanelHost::labelDeviceName() {
    const auto* window = IMainViewControllerQ3::current();
    return window != nullptr ? window->labelDeviceName() : nullptr;
}

QLabel* MainWindowPanelHost::connectionTypeImage() {
    const auto* window = IMainViewControllerQ3::current();
    return window != nullptr ? window->connectionTypeImage() : nullptr;
}

void MainWindowPanelHost::setPollingRun(bool run) {
    if (auto* window = IMainViewControllerQ3::current()) {
        window->setPollingRun(run);
    }
}

bool MainWindowPanelHost::isPollingPassRunning() const {
    const auto* window = IMainViewControllerQ3::current();
    return window != nullptr && window->isPollingPassRunning();
}

int MainWindowPanelHost::runDialogEditText(const QString& title, const QString& text, int mode,
                                           QString& editText) {
    auto dialog = std::make_shared<DialogEditText>();
    if (auto* window = IMainViewControllerQ3::current()) {
        window->dialogEditText = dialog;
    }
    dialog->setDialogEditText(title.toStdString(), text.toStdString(),
                              static_cast<DialogEditText::EditMode>(mode));
    // The panels lay the mask themselves where they want one.
    const int result = dialog->runFromMainWindow(false);
    if (result == 1) {
        editText = QString::fromStdString(dialog->editText());
    }
    return result;
}

std::optional<IPanelHost::EcoModeCustomChoice> MainWindowPanelHost::runDialogEcoModeCustom() {
    auto dialog = std::make_shared<DialogEcoModeCustom>();
    if (auto* window = IMainViewControllerQ3::current()) {
        window->dialogEcoCustom = dialog;
    }
    std::optional<EcoModeCustomChoice> choice;
    dialog->runFromMainWindow(false, [&](int code) {
        if (code == 1) {
            choice = EcoModeCustomChoice{dialog->durationPopup->currentIndex(),
                                         dialog->ledOnRadio->isChecked(),
                                         dialog->actionPopup->currentIndex() < 0
                                             ? -1
                                             : dialog->actionPopup->currentData().toInt()};
        }
    });
    return choice;
}

void MainWindowPanelHost::runDialogPreviewHeatmap() {
    // The preview dialog is not part of the program yet.
}

}  // namespace kalvero::q3
