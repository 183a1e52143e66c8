/*
 * Stands in for the device pane by putting a title in it and copying the connected keyboard's name
 * and hardware number into the main window. The constructor touches just the pane; initControler
 * does the header work and reads the window and the device afresh on each call, so it can be
 * repeated after a change of keyboard.
 */
#include "q3app/FunctionPanel/StandInDevicePanel.h"

#include <QLabel>
#include <memory>
#include <string>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTView.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "q3app/FunctionPanel/StandInPanel.h"
#include "q3app/IMainViewControllerQ3.h"

namespace kalvero::q3 {

StandInDevicePanel::StandInDevicePanel(ZTView* pane) {
    if (pane != nullptr) {
        StandInPanel::showName(*pane, "PanelDevice");
    }
}

void StandInDevicePanel::initControler() {
    IMainViewControllerQ3* main = IMainViewControllerQ3::current();
    const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
    // The cast yields null both without a device and for one of another type, and the header then
    // keeps its previous contents.
    if (main == nullptr || !keyboard) {
        return;
    }
    std::string name;
    std::string hardNumber;
    keyboard->Q3_GetInfo(Q3_FirmwareInfo::DeviceName, name, false);
    keyboard->Q3_GetInfo(Q3_FirmwareInfo::HardNumber, hardNumber, false);
    main->nowDeviceName = name;
    main->nowHardNumber = hardNumber;
    if (QLabel* label = main->labelDeviceName()) {
        label->setText(QString::fromStdString(name));
    }
    if (QLabel* connection = main->connectionTypeImage()) {
        const bool bluetooth =
            keyboard->hidGetDeviceTranceport() == EnumDeviceTrancePort::Bluetooth;
        connection->setText(bluetooth ? QStringLiteral("Bluetooth") : QStringLiteral("USB"));
    }
}

}  // namespace kalvero::q3
