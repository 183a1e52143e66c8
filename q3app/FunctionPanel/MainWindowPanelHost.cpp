/*
 * Carries the panels' requests to the registered main window and opens dialogs for them. Each call
 * looks the window up afresh through IMainViewControllerQ3::current(), so no pointer to it is kept
 * between calls. The dialog methods create a dialog, store it in the window's field when there is
 * a window, run it and turn its result into plain values. previewSources() gives the preview
 * dialog callbacks instead of data, so it reads the window and keyboard when it asks.
 */
#include "q3app/FunctionPanel/MainWindowPanelHost.h"

#include <QLabel>
#include <memory>
#include <vector>

#include "CommonSource/Controls/ZTPopupButton.h"
#include "CommonSource/Controls/ZTRadioButton.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "q3app/Dialog/DialogEcoModeCustom.h"
#include "q3app/Dialog/DialogEditText.h"
#include "q3app/FunctionPanel/KeyRankEntry.h"
#include "q3app/IMainViewControllerQ3.h"
#include "q3app/KeyboardView/KeyboardPreviewPicture.h"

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
    // Without a window the number reads as empty, which a caller cannot tell from a number not set
    // yet.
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
    // Without a window no pass counts as running, so a caller waiting for the end of one is not
    // held up.
    return window != nullptr && window->isPollingPassRunning();
}

int MainWindowPanelHost::runDialogEditText(const QString& title, const QString& text, int mode,
                                           QString& editText) {
    // Ownership is shared between this call and the window's field: the dialog stays alive here
    // until its text has been read, even if the field is replaced while it runs.
    auto dialog = std::make_shared<DialogEditText>();
    if (auto* window = IMainViewControllerQ3::current()) {
        window->dialogEditText = dialog;
    }
    dialog->setDialogEditText(title.toStdString(), text.toStdString(),
                              static_cast<DialogEditText::EditMode>(mode));
    // The panels lay the mask themselves where they want one.
    const int result = dialog->runFromMainWindow(false);
    // On any other result `editText` keeps what the caller had put in it.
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
    // The callback fills the local `choice` by reference and reads the controls of the dialog
    // still held here. With any code but 1 it leaves `choice` empty, which is the answer for a
    // cancelled dialog.
    dialog->runFromMainWindow(false, [&](int code) {
        if (code == 1) {
            // The duration is reported by its position in the popup, the action by the tag stored
            // as its item data. An action popup with nothing selected gives -1 rather than the 0
            // that toInt() makes of missing data.
            choice = EcoModeCustomChoice{dialog->durationPopup->currentIndex(),
                                         dialog->ledOnRadio->isChecked(),
                                         dialog->actionPopup->currentIndex() < 0
                                             ? -1
                                             : dialog->actionPopup->currentData().toInt()};
        }
    });
    return choice;
}

void MainWindowPanelHost::runDialogPreview(AppParam::PreviewMode mode) {
    auto dialog = std::make_shared<DialogPreview>(mode, previewSources());
    if (auto* window = IMainViewControllerQ3::current()) {
        window->dialogPreview = dialog;
    }
    dialog->openFromMainWindow();
}

DialogPreview::Sources MainWindowPanelHost::previewSources() {
    DialogPreview::Sources sources;
    // One picture for the preview's whole run, composed again only as needed.
    sources.keyboardPicture = [picture = std::make_shared<KeyboardPreviewPicture>()](
                                  bool panelPicture, double pixelRatio) {
        return picture->render(panelPicture, pixelRatio);
    };
    sources.ranking = [](std::uint64_t& total) {
        std::vector<DialogPreview::RankEntry> rows;
        // Set before the keyboard is looked up, so that the total is 0 and not left over when
        // there is none.
        total = 0;
        const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
        if (!keyboard) {
            return rows;
        }
        for (KeyRankEntry& entry :
             KeyRankEntry::makeRanking(*keyboard, AppParam::keymapDispSurface, total)) {
            // The preview has its own row type, so the fields are passed by position and must
            // follow the order of DialogPreview::RankEntry. The strings are moved out of the
            // temporary ranking.
            rows.push_back({entry.Count, entry.Rank, std::move(entry.KeyName),
                            std::move(entry.KeyNameFn), std::move(entry.CountText)});
        }
        return rows;
    };
    sources.deviceName = [] {
        const auto* window = IMainViewControllerQ3::current();
        const QLabel* label = window != nullptr ? window->labelDeviceName() : nullptr;
        // Both the window and its header label may be absent; the name is then empty.
        return label != nullptr ? label->text().toStdString() : std::string();
    };
    return sources;
}

}  // namespace kalvero::q3
