#include "hub/DialogFirmwareUpdate.h"

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"

namespace kalvero::hub {

DialogFirmwareUpdate::DialogFirmwareUpdate(QWidget& mainView) {
    updateView = platform::makeChild<BackgroundView>(&mainView, mainView.rect());
    platform::Color ground = AppParam::BackgroundColor;
    ground.alpha = 0.7;
    updateView->backgroundColor = ground;
    const int width = mainView.width();
    const int middle = mainView.height() / 2;
    textBlock = platform::makeChild<QLabel>(updateView.data());
    textBlock->setGeometry(0, middle - 60, width, 40);
    textBlock->setAlignment(Qt::AlignCenter);
    textBlock->setFont(platform::UiFont::bold(18));
    textBlock->setStyleSheet("color: white;");
    textStatus = platform::makeChild<QLabel>(updateView.data());
    textStatus->setGeometry(0, middle + 30, width, 24);
    indicator = platform::makeChild<QProgressBar>(updateView.data());
    indicator->setGeometry(width / 2 - 150, middle, 300, 16);
    indicator->setRange(0, 0);
    indicator->setTextVisible(false);
    updateView->show();
    updateView->raise();
}

DialogFirmwareUpdate::~DialogFirmwareUpdate() {
    if (updateView) {
        updateView->hide();
        updateView->deleteLater();
    }
}

void DialogFirmwareUpdate::displayMessage(const QString& text) {
    textBlock->setText(text);
}

void DialogFirmwareUpdate::showEnd(AppError result) {
    indicator->setRange(0, 1);
    indicator->setValue(1);
    if (result == AppError::NoError) {
        return;
    }
    const char* key = result == AppError::FileRead     ? "FailedToAccessFile"
                      : result == AppError::DeviceOpen ? "KeyboardNotFound"
                                                       : "FailedToUpdateFirmware";
    AppUtil::messageBox(key, "OK", "");
}

}  // namespace kalvero::hub
