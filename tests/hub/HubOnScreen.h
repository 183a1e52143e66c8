#pragma once

#include <QPoint>
#include <QRect>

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
    // On the main window's background below the side menu, away from every
    // control and edge.
    static constexpr QPoint kBody{110, 600};
    // The header's close button at a window width; the full-screen button
    // lies one step to its left, the minimise button two.
    static QRect closeButton(int width) { return {width - 44, 12, 32, 32}; }
    static constexpr int kHeaderButtonStep = 40;
};

}  // namespace kalvero::test
