#include <QFontMetricsF>
#include <QPixmap>

#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "platform/ui/UiTestSupport.h"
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
class DashboardInWindowTest : public Q3WindowRig {};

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

}  // namespace
}  // namespace kalvero::q3::test
