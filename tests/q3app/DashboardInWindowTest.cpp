/*
 * Runs the dashboard's panels and their dialogs in the real window, with a simulated keyboard
 * behind them. Connecting fills the panels and the header; pressing a panel's button then opens a
 * dialog that holds the caller until it closes. Each dialog test therefore registers its actions
 * with whileUp() first and presses the button second, and the actions must close the dialog again.
 * Results are read from the widgets, from AppParam and from the keyboard's memory pages.
 */
#include <QApplication>
#include <QFontMetricsF>
#include <QPixmap>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>

#include "CommonSource/Controls/ZTBackgroundView.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTCheckBox.h"
#include "CommonSource/Controls/ZTEditMode.h"
#include "CommonSource/Controls/ZTPopupButton.h"
#include "CommonSource/Controls/ZTRadioButton.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "devsim/KeyboardQ3Model.h"
#include "platform/ui/UiTestSupport.h"
#include "q3app/Dialog/DialogEcoModeCustom.h"
#include "q3app/Dialog/DialogEditText.h"
#include "q3app/Dialog/DialogPreview.h"
#include "q3app/FunctionPanel/PanelApcController.h"
#include "q3app/FunctionPanel/PanelBatteryController.h"
#include "q3app/FunctionPanel/PanelDeviceController.h"
#include "q3app/FunctionPanel/PanelHeatmapController.h"
#include "q3app/FunctionPanel/PanelLedController.h"
#include "q3app/FunctionPanel/PanelWirelessController.h"
#include "q3app/MainWindow.h"
#include "q3app/Q3WindowRig.h"

namespace kalvero::q3::test {
namespace {

// The dashboard's panels in the window: the factory serves them, the
// connection fills them, and the device panel fills the window's header.
class DashboardInWindowTest : public Q3WindowRig {
  protected:
    // Once the dialog the window keeps in `field` is up, `act` works it. A
    // timer looks on every pass of whatever loop runs, so the dialog is never
    // waited for from inside a loop that has to end before it can open.
    template <class Dialog>
    void whileUp(std::shared_ptr<ThemedDialog>& field, std::function<void(Dialog&)> act) {
        // The timers are held by pointer, so this reference stays good when a later call makes the
        // vector grow.
        auto& watch = *watches_.emplace_back(std::make_unique<QTimer>());
        // act is copied because the parameter is gone by the time the timer fires. field is
        // captured by reference so that a dialog created later is found; it must outlive the
        // timer, as the controller's members do.
        QObject::connect(&watch, &QTimer::timeout, [&watch, &field, act] {
            auto* dialog = dynamic_cast<Dialog*>(field.get());
            // The controller may keep a dialog object after its window has closed, so a non-null
            // field is not enough: the window must exist and be visible.
            if (dialog != nullptr && dialog->window() != nullptr && dialog->window()->isVisible()) {
                // Stopped before act runs, so an event loop entered inside act cannot start the
                // same action again.
                watch.stop();
                act(*dialog);
            }
        });
        watch.start(10);
    }
    // Copies one 32-byte page from the keyboard at 0x01100000, so a test using it must serve a
    // keyboard at that location. Page 40 starts at byte 1280.
    std::vector<std::uint8_t> page(int number) {
        std::vector<std::uint8_t> bytes;
        sim->server->device(0x01100000)->withModel([&](devsim::DeviceModel& model) {
            const auto& rom = dynamic_cast<devsim::KeyboardQ3Model&>(model).workingRom();
            bytes.assign(rom.begin() + number * 32, rom.begin() + number * 32 + 32);
        });
        return bytes;
    }

    // The first Button keys numbered 1 to 128 of the connected keyboard.
    static std::vector<int> buttonKeys(std::size_t count) {
        std::vector<int> keys;
        const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
        for (const KeytopEntryQ3& key : keyboard->keytopList) {
            // Keys come in the order of the keyboard's list, and fewer than count are returned if
            // there are not enough. Callers check the size before indexing.
            if (key.type == KeytopEntryType::Button && key.code >= 1 && key.code <= 128 &&
                keys.size() < count) {
                keys.push_back(key.code);
            }
        }
        return keys;
    }
    void press(int key, std::int64_t times) {
        std::string error;
        const std::int64_t arguments[] = {key, times};
        ASSERT_TRUE(sim->server->device(kQ4)->control("press", arguments, error)) << error;
    }
    // Converted to an image because images compare by their pixels, which lets the preview test
    // tell two drawings apart.
    static QImage keyboardPicture(const DialogPreview& dialog) {
        return dialog.previewKeyboardImageView->pixmap().toImage();
    }

  private:
    // Keeps the timers alive after whileUp() has returned; without an owner they would be gone
    // before the dialog opens.
    std::vector<std::unique_ptr<QTimer>> watches_;
};

TEST_F(DashboardInWindowTest, ConnectionFillsTheDashboardAndTheHeader) {
    serve({kQ4Line});
    std::string error;
    const std::int64_t charge[] = {77};
    // Set before start(), so the connection itself has to bring the charge to the battery panel.
    ASSERT_TRUE(sim->server->device(0x01100000)->control("battery", charge, error)) << error;
    start();
    ASSERT_EQ(controller->conectDeviceLocation(), 0x01100000);
    auto& panels = controller->panels();
    auto* device = dynamic_cast<PanelDeviceController*>(panels.device.get());
    // Fatal, since the pointer is used below; a factory serving another type of panel stops the
    // test here.
    ASSERT_NE(device, nullptr);
    ASSERT_NE(dynamic_cast<PanelHeatmapController*>(panels.heatmap.get()), nullptr);
    ASSERT_NE(dynamic_cast<PanelLedController*>(panels.led.get()), nullptr);
    ASSERT_NE(dynamic_cast<PanelWirelessController*>(panels.wireless.get()), nullptr);
    auto* battery = dynamic_cast<PanelBatteryController*>(panels.battery.get());
    ASSERT_NE(battery, nullptr);

    const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
    std::string name;
    // Polling talks to the same keyboard, so it rests while the test asks for the name directly.
    controller->stopDevicePolling();
    // The expected name is what the keyboard reports, not a fixed text, so panel, header and
    // controller are all compared with the device.
    keyboard->Q3_GetInfo(Q3_FirmwareInfo::DeviceName, name, false);
    controller->startDevicePolling();
    EXPECT_EQ(device->devName->text().toStdString(), name);
    EXPECT_EQ(controller->views().labelDeviceName->text().toStdString(), name);
    EXPECT_EQ(controller->nowDeviceName, name);
    EXPECT_EQ(battery->remainValue->text(), "77");

    // The connection picture stands right after the name, wherever the
    // header's label puts its text.
    const QLabel& label = *controller->views().labelDeviceName;
    const QLabel& picture = *controller->connectionTypeImage();
    EXPECT_FALSE(picture.pixmap().isNull());
    const double textWidth = QFontMetricsF(label.font()).horizontalAdvance(label.text());
    // Centred text ends at half of label width plus text width: with x 100, width 200 and text 80
    // wide, that is 100 + 140 = 240. Otherwise the text begins at the contents' left edge, so with
    // a margin of 4 it ends at 184.
    const double textEnd = label.alignment().testFlag(Qt::AlignHCenter)
                               ? label.x() + (label.width() + textWidth) / 2
                               : label.x() + label.contentsRect().x() + textWidth;
    // The picture's x is a whole number while the text width is a fraction, so a difference of up
    // to one pixel is accepted.
    EXPECT_NEAR(picture.x(), textEnd, 1.0);
    kalvero::test::renderToPng(controller->window(), "window-dashboard");
}

TEST_F(DashboardInWindowTest, EcoCustomAndRenameGoThroughTheirDialogs) {
    serve({"keyboard-q3 W1HC1E0101 0x01100000 usb 01.05"});
    start();
    ASSERT_EQ(controller->conectDeviceLocation(), 0x01100000);
    auto& wireless = dynamic_cast<PanelWirelessController&>(*controller->panels().wireless);
    auto& device = dynamic_cast<PanelDeviceController&>(*controller->panels().device);

    // 180 minutes (the 18th item), LED on, the action tagged 2.
    whileUp<DialogEcoModeCustom>(controller->dialogEcoCustom, [](DialogEcoModeCustom& dialog) {
        dialog.durationPopup->setCurrentIndex(17);
        dialog.ledOnRadio->click();
        // Looked up by the value the item carries, so the test does not depend on the item's
        // position in the list.
        dialog.actionPopup->setCurrentIndex(dialog.actionPopup->findData(2));
        dialog.selectedActionPopup();
        dialog.pushOK();
    });
    // Returns after the dialog has closed, so the page can be read on the next line without
    // pumping.
    wireless.pushEcoCustomButton();
    // The three bytes follow the choices made above: 180 minutes, 1 for LED on, and the action's
    // tag 2.
    const auto eco = page(54);
    EXPECT_EQ(std::vector<std::uint8_t>(eco.begin(), eco.begin() + 3),
              (std::vector<std::uint8_t>{180, 1, 2}));
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    // The dialog object is still there but has lost its window; this is the state that whileUp()
    // treats as not being up.
    EXPECT_EQ(controller->dialogEcoCustom->window(), nullptr);

    whileUp<DialogEditText>(controller->dialogEditText, [](DialogEditText& dialog) {
        dialog.textEdit->setStringValue("Office W1");
        dialog.pushOK();
    });
    device.pushEditButton();
    const auto name = page(40);
    EXPECT_EQ(std::string(name.begin(), name.begin() + 9), "Office W1");
    // "Office W1" fills bytes 0 to 8, so a zero at byte 9 shows that the name is terminated and
    // nothing of a longer old name follows it directly.
    EXPECT_EQ(name[9], 0);
    EXPECT_EQ(controller->views().labelDeviceName->text(), "Office W1");
    EXPECT_FALSE(controller->hasMaskView());
}

TEST_F(DashboardInWindowTest, TheHeatmapPreviewShowsTheKeyboardsCountsOverTheMaskedWindow) {
    serve({kQ4Line});
    start();
    ASSERT_EQ(controller->conectDeviceLocation(), kQ4);
    controller->clickMenu(0);
    const std::vector<int> keys = buttonKeys(4);
    ASSERT_EQ(keys.size(), 4U);
    // The counts add up to the 210 expected in the total, and they are not in ranked order. The
    // two 50s form a tie, after which rank 3 is left out: 90, 50, 50, 20 rank 1, 2, 2, 4.
    const std::int64_t counts[] = {20, 90, 50, 50};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        press(keys[i], counts[i]);
    }
    // The counts are fetched into the keyboard entry by hand, with polling paused so that its
    // traffic does not mix with this reading.
    controller->stopDevicePolling();
    const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
    ASSERT_EQ(keyboard->Q3_UpdateHeatmap(Q3_MemorySurface::RAM), AppError::NoError);
    controller->startDevicePolling();

    // The checks sit in a callback. If the dialog did not open they would not run, and without
    // this flag the test could still pass.
    bool seen = false;
    whileUp<DialogPreview>(controller->dialogPreview, [&](DialogPreview& dialog) {
        seen = true;
        EXPECT_TRUE(controller->hasMaskView());
        EXPECT_EQ(AppParam::previewMode, AppParam::PreviewMode::Heatmap);
        EXPECT_TRUE(controller->polling().doPoling);
        // Ranked by count, the tie in key order sharing rank 2.
        const char* ranks[] = {"1", "2", "2", "4", ""};
        const char* strokes[] = {"90", "50", "50", "20", ""};
        for (int row = 0; row < 5; ++row) {
            EXPECT_EQ(dialog.rankLabels[row][0]->text(), ranks[row]) << row;
            EXPECT_EQ(dialog.rankLabels[row][3]->text(), strokes[row]) << row;
            // Column 1 has text for the four pressed keys and is empty in the fifth row, which has
            // no key to show.
            EXPECT_EQ(dialog.rankLabels[row][1]->text().isEmpty(), row == 4) << row;
        }
        EXPECT_EQ(dialog.previewHeatmapKeyStrokeCountLabel->text(), "210");
        EXPECT_TRUE(
            dialog.previewDeviceName->text().contains(controller->views().labelDeviceName->text()));
        EXPECT_FALSE(controller->views().labelDeviceName->text().isEmpty());
        EXPECT_FALSE(dialog.heatmapDrawView->isHidden());
        EXPECT_TRUE(dialog.apcDrawView->isHidden());

        // The keyboard is drawn, and the key colours switch off in the picture.
        const QImage coloured = keyboardPicture(dialog);
        ASSERT_FALSE(coloured.isNull());
        EXPECT_GT(coloured.width(), 400);
        // The click changes both the stored option and the picture at once. The second click below
        // must bring back identical pixels, and it also restores the option.
        dialog.keyColorCheckBox->click();
        EXPECT_FALSE(AppParam::previewDrawKeyColor);
        EXPECT_NE(keyboardPicture(dialog), coloured);
        dialog.keyColorCheckBox->click();
        EXPECT_EQ(keyboardPicture(dialog), coloured);
        kalvero::test::renderToPng(*dialog.window(), "preview-heatmap-q4");
        // Closing is part of the action: the button's click below does not return while the
        // preview is up.
        dialog.pushCancelButton();
    });
    dynamic_cast<PanelHeatmapController&>(*controller->panels().heatmap)
        .buttonPreview_HeatMap->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(controller->dialogPreview->window(), nullptr);
    EXPECT_FALSE(controller->hasMaskView());
    EXPECT_EQ(AppParam::previewMode, AppParam::PreviewMode::None);
}

TEST_F(DashboardInWindowTest, TheApcPanelsHiddenPreviewButtonOpensTheApcPreview) {
    serve({kQ4Line});
    start();
    controller->clickMenu(1);
    // One key of the model's copy at level 1, every other Button key at level 3.
    const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
    // Mode and levels are set in the entry alone and nothing is sent to the keyboard, so the
    // preview is checked against what the program holds.
    keyboard->apcFunction = FunctionItem::Separate1;
    int buttons = 0;
    for (KeytopEntryQ3& key : keyboard->keytopList) {
        if (key.type == KeytopEntryType::Button) {
            // The postfix increment does two jobs: the first Button key sees 0 and gets Level1,
            // and buttons ends as the number of Button keys.
            key.apcLevel[0] = buttons++ == 0 ? ApcLevel::Level1 : ApcLevel::Level3;
        }
    }
    // Also keeps the divisions for the expected shares away from zero.
    ASSERT_GT(buttons, 8);
    bool seen = false;
    whileUp<DialogPreview>(controller->dialogPreview, [&](DialogPreview& dialog) {
        seen = true;
        EXPECT_EQ(AppParam::previewMode, AppParam::PreviewMode::Apc);
        EXPECT_FALSE(dialog.apcDrawView->isHidden());
        EXPECT_TRUE(dialog.heatmapDrawView->isHidden());
        const QString counts[] = {"1", "0", QString::number(buttons - 1), "0"};
        // Shares are rounded to whole percent. With 80 keys, one key is 1.25 and shows as 1%, and
        // the other 79 are 98.75 and show as 99%.
        const QString shares[] = {
            QString::number(std::lround(100.0 / buttons)) + "%", "0%",
            QString::number(std::lround(100.0 * (buttons - 1) / buttons)) + "%", "0%"};
        for (int level = 0; level < 4; ++level) {
            EXPECT_EQ(dialog.apcLabels[level][0]->text(), counts[level]) << level;
            EXPECT_EQ(dialog.apcLabels[level][2]->text(), shares[level]) << level;
        }
        EXPECT_FALSE(keyboardPicture(dialog).isNull());
        kalvero::test::renderToPng(*dialog.window(), "preview-apc-q4");
        dialog.pushClose();
    });
    auto& apc = dynamic_cast<PanelApcController&>(*controller->panels().apc);
    EXPECT_TRUE(apc.buttonPreview_APC->isHidden());
    // click() works on a hidden button, which the mouse could not reach, so the handler is tested
    // although the button is not shown.
    apc.buttonPreview_APC->click();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(controller->hasMaskView());
    // The mode is global and says which preview is open, so closing the dialog has to set it back.
    EXPECT_EQ(AppParam::previewMode, AppParam::PreviewMode::None);
}

}  // namespace
}  // namespace kalvero::q3::test
