#pragma once

#include <QPoint>
#include <QtGlobal>
#include <string>
#include <vector>

#include "support/ProgramDisplay.h"

namespace kalvero::test {

// Where the hub's windows draw what the process tests click, in each
// window's own coordinates: the main window as it first opens (1000 × 680),
// the settings dialog and the keyboard's firmware dialog.
struct HubOnScreen {
    static constexpr QPoint kSettingsEntry{82, 409};
    static constexpr QPoint kFirmwareButton{878, 172};
    static constexpr QPoint kAutoStart{217, 338};
    static constexpr QPoint kSave{467, 517};
    static constexpr QPoint kSelectButton{436, 115};
    static constexpr QPoint kUpdateButton{431, 199};

    // Clicks `button` of `window` until the hub (process `pid`) shows a
    // window not among `known`; it, or empty. A dialog just mapped on a
    // loaded machine may not take the first click yet: it is clicked again
    // while nothing new has opened.
    static std::string clickUntilOpened(const ProgramDisplay& display, qint64 pid,
                                        const std::string& window, QPoint button,
                                        const std::vector<std::string>& known) {
        std::string opened;
        for (int attempt = 0; attempt < 4 && opened.empty(); ++attempt) {
            display.click(window, button.x(), button.y());
            opened = display.waitForNewWindow(pid, known, 30);
        }
        return opened;
    }
};

}  // namespace kalvero::test
