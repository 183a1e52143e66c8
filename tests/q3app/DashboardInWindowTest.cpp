#include <QApplication>
#include <QFontMetricsF>
#include <QPixmap>
#include <QTimer>
#include <functional>
#include <memory>

#include "CommonSource/Controls/ZTEditMode.h"
#include "CommonSource/Controls/ZTPopupButton.h"
#include "CommonSource/Controls/ZTRadioButton.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "devsim/KeyboardQ3Model.h"
#include "platform/ui/UiTestSupport.h"
#include "q3app/Dialog/DialogEcoModeCustom.h"
#include "q3app/Dialog/DialogEditText.h"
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
        auto& watch = *watches_.emplace_back(std::make_unique<QTimer>());
        QObject::connect(&watch, &QTimer::timeout, [&watch, &field, act] {
            auto* dialog = dynamic_cast<Dialog*>(field.get());
            if (dialog != nullptr && dialog->window() != nullptr && dialog->window()->isVisible()) {
                watch.stop();
                act(*dialog);
            }
        });
        watch.start(10);
    }
    std::vector<std::uint8_t> page(int number) {
        std::vector<std::uint8_t> bytes;
        sim->server->device(0x01100000)->withModel([&](devsim::DeviceModel& model) {
            const auto& rom = dynamic_cast<devsim::KeyboardQ3Model&>(model).workingRom();
            bytes.assign(rom.begin() + number * 32, rom.begin() + number * 32 + 32);
        });
        return bytes;
    }

  private:
    std::vector<std::unique_ptr<QTimer>> watches_;
};

TEST_F(DashboardInWindowTest, ConnectionFillsTheDashboardAndTheHeader) {
    serve({kQ4Line});
    std::string error;
    const std::int64_t charge[] = {77};
    ASSERT_TRUE(sim->server->device(0x01100000)->control("battery", charge, error)) << error;
    start();
    ASSERT_EQ(controller->conectDeviceLocation(), 0x01100000);
    auto& panels = controller->panels();
    auto* device = dynamic_cast<PanelDeviceController*>(panels.device.get());
    ASSERT_NE(device, nullptr);
    ASSERT_NE(dynamic_cast<PanelHeatmapController*>(panels.heatmap.get()), nullptr);
    ASSERT_NE(dynamic_cast<PanelLedController*>(panels.led.get()), nullptr);
    ASSERT_NE(dynamic_cast<PanelWirelessController*>(panels.wireless.get()), nullptr);
    auto* battery = dynamic_cast<PanelBatteryController*>(panels.battery.get());
    ASSERT_NE(battery, nullptr);

    const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
    std::string name;
    keyboard->Q3_GetInfo(Q3_FirmwareInfo::DeviceName, name, false);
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
    const double textEnd = label.alignment().testFlag(Qt::AlignHCenter)
                               ? label.x() + (label.width() + textWidth) / 2
                               : label.x() + label.contentsRect().x() + textWidth;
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
        dialog.actionPopup->setCurrentIndex(dialog.actionPopup->findData(2));
        dialog.selectedActionPopup();
        dialog.pushOK();
    });
    wireless.pushEcoCustomButton();
    const auto eco = page(54);
    EXPECT_EQ(std::vector<std::uint8_t>(eco.begin(), eco.begin() + 3),
              (std::vector<std::uint8_t>{180, 1, 2}));
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    EXPECT_EQ(controller->dialogEcoCustom->window(), nullptr);

    whileUp<DialogEditText>(controller->dialogEditText, [](DialogEditText& dialog) {
        dialog.textEdit->setStringValue("Office W1");
        dialog.pushOK();
    });
    device.pushEditButton();
    const auto name = page(40);
    EXPECT_EQ(std::string(name.begin(), name.begin() + 9), "Office W1");
    EXPECT_EQ(name[9], 0);
    EXPECT_EQ(controller->views().labelDeviceName->text(), "Office W1");
    EXPECT_FALSE(controller->hasMaskView());
}

}  // namespace
}  // namespace kalvero::q3::test
