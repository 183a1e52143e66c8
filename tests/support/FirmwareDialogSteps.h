#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <QProcess>
#include <algorithm>
#include <string>
#include <vector>

#include "support/ProgramDisplay.h"
#include "support/ProgramLaunch.h"

namespace kalvero::test {

// Where a program's firmware file dialog and its questions take the clicks
// that start an update.
struct FirmwareDialogPlaces {
    QPoint selectButton;  // in the dialog: the button that opens the file chooser
    QPoint updateButton;  // in the dialog: Update
    QPoint boxOkButton;   // in each question's box: OK
};

// In the firmware file dialog `dialog` over `window`, the user chooses
// `file` as users do (the chooser, the path typed, Return) and confirms:
// Update, then OK in each of the `questions` boxes that follow.
inline void chooseFirmwareAndConfirm(const ProgramDisplay& display, QProcess& program,
                                     const std::string& window, const std::string& dialog,
                                     const FirmwareDialogPlaces& at, const std::string& file,
                                     int questions) {
    const qint64 pid = program.processId();
    const auto isShown = [&](const std::string& shown) {
        const auto windows = display.windowsOf(pid);
        return std::find(windows.begin(), windows.end(), shown) != windows.end();
    };
    const std::string chooser =
        display.clickUntilNewWindow(pid, dialog, at.selectButton, {window, dialog});
    ASSERT_FALSE(chooser.empty()) << program.readAll().toStdString();
    display.type(chooser, QString::fromStdString(file));
    // The chooser takes Return only once it has found the typed file,
    // which it looks up in the background: Return again until it closes.
    ASSERT_TRUE(waitForReal([&] {
        if (!isShown(chooser)) {
            return true;
        }
        display.keys(chooser, {"Return"});
        return waitForReal([&] { return !isShown(chooser); }, 1);
    }));
    for (int question = 0; question < questions; ++question) {
        const std::string box =
            question == 0
                ? display.clickUntilNewWindow(pid, dialog, at.updateButton, {window, dialog})
                : display.waitForNewWindow(pid, {window, dialog});
        ASSERT_FALSE(box.empty()) << program.readAll().toStdString();
        ASSERT_TRUE(display.clickUntilGone(pid, box, at.boxOkButton));
    }
}

}  // namespace kalvero::test
