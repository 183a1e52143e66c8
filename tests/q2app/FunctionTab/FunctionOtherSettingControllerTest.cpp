/*
 * Drives the other-settings tab of the keyboard window against a simulated keyboard and checks the
 * frames sent, the shared AppParam values and what the window recorded. The fixture connects the
 * keyboard, builds the controller on the window's body and empties the frame log, so a test sees
 * just the frames it causes. Rows are chosen by a real mouse click or by calling clickTabMenuItem
 * directly. Where a choice runs a dialog, a queued callback works that dialog while the choosing
 * call is still running.
 */
#include "q2app/FunctionTab/FunctionOtherSettingController.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/core/Clock.h"
#include "platform/core/TempFolder.h"
#include "q2app/Dialog/DialogFirmwareFileSelect.h"
#include "q2app/Dialog/DialogIndicatorLedSettings.h"
#include "q2app/Dialog/DialogProfileFolderSelect.h"
#include "q2app/FunctionTab/KeyboardTabRig.h"
#include "support/QtMainLoop.h"

namespace kalvero::q2 {
namespace {

using test::Bytes;

class OtherTabTest : public test::KeyboardTabTest {
  protected:
    // The controller is built on an already connected keyboard. The log is emptied last, so frames
    // sent during initSetting do not count as the test's own.
    void SetUp() override {
        connect();
        tab = std::make_unique<FunctionOtherSettingController>(window->mainView());
        tab->initSetting();
        clearLog();
    }

    // Keeps the menu's order, so comparing the result checks the order of the rows as well as
    // their presence.
    std::vector<FunctionItem> rowFunctions() const {
        std::vector<FunctionItem> functions;
        for (const auto* row : tab->menuView->rows()) {
            functions.push_back(row->function);
        }
        return functions;
    }
    // Looks a row up by function, not by position, because the number of rows depends on the
    // keyboard. Gives nullptr when the menu has no such row.
    TabMenuSettingItemView* row(FunctionItem function) const {
        for (auto* row : tab->menuView->rows()) {
            if (row->function == function) {
                return row;
            }
        }
        return nullptr;
    }

    // Chooses `function` in the menu; `whileUp` acts on the dialog the
    // choice keeps in `field` once its window is active.
    void chooseWithDialog(FunctionItem function, std::shared_ptr<ThemedDialog>& field,
                          std::function<void(ThemedDialog&)> whileUp) {
        // Drops the dialog of an earlier choice, so a non-null field afterwards can only come from
        // this one.
        field.reset();
        // Queued before the click, because the click returns only after the dialog has ended; the
        // timer fires inside the event loop that runs meanwhile.
        QTimer::singleShot(0, [&field, whileUp] {
            kalvero::test::pumpUntil(
                [&field] {
                    return field && field->window() != nullptr &&
                           QApplication::activeWindow() == field->window();
                },
                {0, std::chrono::seconds(10)}, kalvero::test::Rounds::WithInput);
            // If no dialog came up in time, this leaves the callback alone, not the test, and
            // keeps the next line from using an empty pointer.
            ASSERT_TRUE(field && field->window());
            whileUp(*field);
        });
        tab->clickTabMenuItem(nullptr, function);
    }

    // As a member of the derived fixture it is destroyed before the base destructor closes the
    // keyboard and before the window it was built on goes away.
    std::unique_ptr<FunctionOtherSettingController> tab;
};

TEST_F(OtherTabTest, TheIndicatorRowIsOfferedOnlyWhereTheKeyboardHasIt) {
    using F = FunctionItem;
    const struct {
        bool indicators;
        std::vector<FunctionItem> rows;
    } cases[] = {
        {true,
         {F::ToSaveTheDevice, F::ToInitialSetting, F::CapsLkCtrl, F::IndicatorLedSettings,
          F::FWUpdate, F::FolderSetting}},
        {false,
         {F::ToSaveTheDevice, F::ToInitialSetting, F::CapsLkCtrl, F::FWUpdate, F::FolderSetting}},
    };
    for (const auto& c : cases) {
        // Set before the menu opens, since the rows are compared right after the opening.
        keyboard->supportIndicatorLedSettings = c.indicators;
        tab->showMenuView(true);
        ASSERT_TRUE(tab->menuView && tab->menuView->isVisible());
        EXPECT_EQ(rowFunctions(), c.rows) << c.indicators;
        // Hung under the other-settings tab button.
        EXPECT_EQ(tab->menuView->menuView->geometry().topLeft(), QPoint(420, 0));
        // The same call closes an open menu, so the next case starts from a closed one again.
        tab->showMenuView(true);
        EXPECT_FALSE(tab->menuView->isVisible());
    }
}

TEST_F(OtherTabTest, WithoutADeviceTheDeviceRowsAreOffAndIgnoreClicks) {
    // The swap is on in the entry, yet no row may show a check mark when the menu is opened
    // without a device.
    keyboard->deviceKeyCodeChange = KeyCodeChange::Enable;
    tab->showMenuView(false);
    for (auto* row : tab->menuView->rows()) {
        EXPECT_EQ(row->isEnable, row->function == FunctionItem::IndicatorLedSettings)
            << toName(row->function);
        EXPECT_FALSE(row->isCheckDraw);
    }
    // Real clicks go through the row widget, so its disabled state is what has to stop them;
    // calling clickTabMenuItem would pass it by.
    QTest::mouseClick(row(FunctionItem::CapsLkCtrl), Qt::LeftButton);
    QTest::mouseClick(row(FunctionItem::ToSaveTheDevice), Qt::LeftButton);
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(window->saves, 0);
}

TEST_F(OtherTabTest, CapsLockAndCtrlSwapTwiceWithTheCheckMarkFollowing) {
    tab->showMenuView(true);
    for (std::uint8_t expected : {1, 0}) {
        clearLog();
        // Cleared before each click, so the flag found set afterwards was set by this click and
        // not by the one before.
        AppParam::keyboardSettingsChanged = false;
        QTest::mouseClick(row(FunctionItem::CapsLkCtrl), Qt::LeftButton);
        const auto frames = sent();
        ASSERT_EQ(frames.size(), 1u);
        // Byte 3 of a frame is the command and byte 6 here the new state: the first click sends
        // 0x84 with 1, the second 0x84 with 0.
        EXPECT_EQ((Bytes{frames[0][3], frames[0][6]}), (Bytes{0x84, expected}));
        EXPECT_EQ(row(FunctionItem::CapsLkCtrl)->isCheckDraw, expected == 1);
        EXPECT_TRUE(AppParam::keyboardSettingsChanged);
        EXPECT_TRUE(tab->menuView->isVisible());  // the menu stays open
    }
    // The next opening shows the keyboard's state.
    tab->showMenuView(true);
    // The call above closed the menu the clicks had left open, so the state changes while the menu
    // is hidden and the next opening has to pick it up.
    keyboard->deviceKeyCodeChange = KeyCodeChange::Enable;
    tab->showMenuView(true);
    EXPECT_TRUE(row(FunctionItem::CapsLkCtrl)->isCheckDraw);
}

TEST_F(OtherTabTest, FactorySettingsOnlyAfterYes) {
    // The message box presenter returns this value: 0 declines the question, 1 accepts it.
    answer = 0;
    tab->clickTabMenuItem(nullptr, FunctionItem::ToInitialSetting);
    EXPECT_EQ(messages, (std::vector<std::string>{"CheckKeyboardRestoreDefault"}));
    EXPECT_TRUE(commands().empty());
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);

    answer = 1;
    // Written straight into the simulated keyboard, without a frame and without the entry learning
    // of it until it reads the keyboard.
    settings().keyLock = 1;
    tab->clickTabMenuItem(nullptr, FunctionItem::ToInitialSetting);
    ASSERT_FALSE(commands().empty());
    // Only the first command is fixed, as reading the keyboard again adds frames after it.
    EXPECT_EQ(commands().front(), 0x03);
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    // The keyboard is read again.
    EXPECT_EQ(keyboard->keyLockEnable, KeyLockFunction::Disable);
}

// The folder row keeps the folder only on OK; the dialog runs under the
// mask and stays in the main window's field for an unplug to end it.
TEST_F(OtherTabTest, FolderAndIndicatorRowsRunTheirDialogs) {
    platform::TempFolder folder;
    AppParam::userProfileFilePath = "/before/";
    const auto choose = [&](bool ok) {
        chooseWithDialog(FunctionItem::FolderSetting, window->dialogProfileFolderSelect,
                         [&](ThemedDialog& shown) {
                             EXPECT_TRUE(window->mask);
                             auto& dialog = dynamic_cast<DialogProfileFolderSelect&>(shown);
                             // Putting the path into the label stands for picking a folder, so no
                             // system folder dialog is needed.
                             dialog.folderPathLabel->setText(QString::fromStdString(folder.path()));
                             ok ? dialog.pushOK() : dialog.pushCancel();
                         });
    };
    choose(false);
    EXPECT_EQ(AppParam::userProfileFilePath, "/before/");
    EXPECT_FALSE(window->mask);
    choose(true);
    // The stored path gets a closing slash that the folder's own path lacks.
    EXPECT_EQ(AppParam::userProfileFilePath, folder.path() + "/");

    chooseWithDialog(FunctionItem::IndicatorLedSettings, window->dialogIndicatorLedSettings,
                     [](ThemedDialog& shown) {
                         dynamic_cast<DialogIndicatorLedSettings&>(shown).closeAllWindow();
                     });
    EXPECT_NE(window->dialogIndicatorLedSettings, nullptr);
    // The field still holds the dialog object after it has closed; it is the missing window that
    // tells it is no longer up.
    EXPECT_EQ(window->dialogIndicatorLedSettings->window(), nullptr);
    EXPECT_FALSE(window->mask);
}

// Unsaved settings are offered for storing first: declining still opens the
// firmware dialog, a failed store opens none.
TEST_F(OtherTabTest, FirmwareRowOffersTheStoreBeforeItsDialog) {
    // A store answered with UiCancel counts as one save and lets the dialog open, while DevceWrite
    // also counts as one but leaves the field empty. With nothing unsaved, the store is not asked
    // for at all.
    const struct {
        bool unsaved;
        std::optional<AppError> store;
        int saves;
        bool dialog;
    } cases[] = {
        {false, std::nullopt, 0, true},
        {true, AppError::UiCancel, 1, true},
        {true, AppError::DevceWrite, 1, false},
    };
    for (const auto& c : cases) {
        window->saves = 0;
        window->saveAnswer = c.store;
        AppParam::keyboardSettingsChanged = c.unsaved;
        AppParam::firmwareFilePath = "/firmware/old.kvb";
        bool shown = false;
        if (c.dialog) {
            chooseWithDialog(FunctionItem::FWUpdate, window->dialogFirmwareFileSelect,
                             [&](ThemedDialog& dialog) {
                                 shown = true;
                                 EXPECT_TRUE(window->mask);
                                 dynamic_cast<DialogFirmwareFileSelect&>(dialog).pushCancel();
                             });
        } else {
            // The cases before this one leave their dialog in the field, which would make the null
            // check below fail.
            window->dialogFirmwareFileSelect.reset();
            tab->clickTabMenuItem(nullptr, FunctionItem::FWUpdate);
        }
        EXPECT_EQ(shown, c.dialog);
        EXPECT_EQ(window->dialogFirmwareFileSelect != nullptr, c.dialog);
        EXPECT_EQ(window->saves, c.saves);
        EXPECT_FALSE(window->mask);
        EXPECT_EQ(window->firmwareUpdates, 0);
        EXPECT_EQ(AppParam::firmwareFilePath, "/firmware/old.kvb");
    }
}

TEST_F(OtherTabTest, SaveRowStoresTheSettings) {
    // No saveAnswer is given, so the rig's onSaveTheKeyboard really sends the store command and
    // clears this flag only when that succeeds.
    AppParam::keyboardSettingsChanged = true;
    tab->clickTabMenuItem(nullptr, FunctionItem::ToSaveTheDevice);
    EXPECT_EQ(commands(), (Bytes{0x04}));
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);
}

}  // namespace
}  // namespace kalvero::q2
