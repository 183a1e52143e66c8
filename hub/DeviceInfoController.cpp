/*
 * Builds one device's card and turns presses on it into a program start or a firmware request. The
 * constructor keeps its own copy of the device info, makes the views, fills them and registers
 * itself as delegate of the background view. The list then calls setWidth() to fit the card to its
 * column. A press on the background arrives in backgroundViewMouseDown(), which chooses between
 * AppLauncher and the card's delegate; the firmware button goes straight to the delegate.
 */
#include "hub/DeviceInfoController.h"

#include <QLabel>
#include <QPixmap>

#include "CommonSource/Controls/Layer.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTLabel.h"
#include "CommonSource/Utility/AppParam.h"
#include "hub/AppLauncher.h"
#include "hub/DeviceInfoControllerDelegate.h"
#include "hub/DeviceInfoView.h"
#include "hub/HubActivity.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"

namespace kalvero::hub {

namespace {

// Width of the first layout only. buildLayout() and setWidth() both place the firmware button 96
// and the arrow 48 from the right edge, so these offsets must change in both.
constexpr int kWidth = 600;
constexpr double kCorner = 18.0;
constexpr int kTextGap = 8;

// A view without a picture is hidden, not left blank, which lets the keyboard and mouse pictures
// share one place on the card.
void showImage(QLabel& view, const std::optional<QImage>& image) {
    view.setVisible(image.has_value());
    if (image) {
        view.setPixmap(QPixmap::fromImage(*image));
    }
}

ZTLabel* makeLabel(QWidget* parent, const QRect& frame, int fontSize, bool bold) {
    auto* label = platform::makeChild<ZTLabel>(parent);
    label->setGeometry(frame);
    label->setFont(bold ? platform::UiFont::bold(fontSize) : platform::UiFont::system(fontSize));
    return label;
}

}  // namespace

DeviceInfoController::DeviceInfoController(QWidget* parent, const RerirezDeviceInfo& deviceInfo)
    : QObject(parent), info_(deviceInfo) {
    itemView = platform::makeChild<DeviceInfoView>(parent);
    // Has to come before the texts and pictures below, which are written through the pointers it
    // sets.
    buildLayout();
    deviceTypeName = info_.deviceType();
    deviceLocation = info_.deviceLocation;
    firmVersion = info_.firmVersion;
    isFindDeviceOnly = info_.isFindDeviceOnly;

    deviceName->setText(QString::fromStdString(info_.deviceName));
    deviceType->setText(QString::fromStdString(deviceTypeName));
    model->setText(QString::fromStdString(info_.modelNumberForQ3()));
    model_Q2->setText(QString::fromStdString(info_.modelNumberForQ2()));
    deviceName->setVisible(!isFindDeviceOnly);

    itemView->delegate = this;
    itemView->deviceName = info_.deviceName;
    itemView->deviceType = deviceTypeName;
    itemView->deviceLocation = deviceLocation;

    showImage(*imageKB, info_.imageKeyboard());
    showImage(*imageMouse, info_.imageMouse());
    showImage(*imageRerirezionType, info_.imageRerirezionType());
    if (const auto arrow = platform::ImageLibrary::themed("rerirez@2x.png", Theme::isDark())) {
        imageArrow->setPixmap(QPixmap::fromImage(*arrow));
    }
    const std::optional<QImage> firmware = info_.imageFirmUpdate();
    buttonFWUpdate->setVisible(firmware.has_value());
    if (firmware) {
        buttonFWUpdate->setImage(*firmware);
        buttonFWUpdate->setToolTip(Theme::localized("DevFirmwareUpdate"));
        // Over Bluetooth the button shows but cannot be pressed. backgroundViewMouseDown() tests
        // the same state, so a press on a find-only card then does nothing either.
        buttonFWUpdate->setEnabled(!info_.isBLEDevice);
    }

    itemView->layer().cornerRadius = kCorner;
    itemView->isMoveWindow = false;
    itemView->isMouseEvenThrough = false;
    isDarkMode = Theme::isDark();
    model->setTextColor(Theme::color(AppParam::FontModelNameLight, AppParam::FontModelNameDark));
    // With `this` as context, Qt drops the connection when the controller is destroyed.
    QObject::connect(buttonFWUpdate, &QAbstractButton::clicked, this, [this] { pushFWUpdate(); });
    updateView();
}

DeviceInfoController::~DeviceInfoController() = default;

void DeviceInfoController::buildLayout() {
    itemView->resize(kWidth, kHeight);
    imageKB = platform::makeChild<QLabel>(itemView);
    imageKB->setGeometry(20, 16, 48, 48);
    imageKB->setAlignment(Qt::AlignCenter);
    imageMouse = platform::makeChild<QLabel>(itemView);
    imageMouse->setGeometry(20, 16, 48, 48);
    imageMouse->setAlignment(Qt::AlignCenter);
    imageRerirezionType = platform::makeChild<QLabel>(itemView);
    imageRerirezionType->setGeometry(76, 30, 20, 20);
    imageRerirezionType->setAlignment(Qt::AlignCenter);
    deviceType = makeLabel(itemView, QRect(108, 10, 170, 22), 15, true);
    model = makeLabel(itemView, QRect(280, 10, 180, 22), 13, false);
    // Shares its frame with `model`, so the row is readable as long as at most one of the two
    // numbers has text.
    model_Q2 = makeLabel(itemView, QRect(280, 10, 180, 22), 13, false);
    deviceName = makeLabel(itemView, QRect(108, 32, 350, 22), 13, false);
    firmVersionLabel = makeLabel(itemView, QRect(108, 54, 350, 18), 11, false);
    buttonFWUpdate = platform::makeChild<ZTIconButton>(itemView);
    buttonFWUpdate->setGeometry(kWidth - 96, 22, 36, 36);
    buttonFWUpdate->isDarkMode = Theme::isDark();
    buttonFWUpdate->restingColor = QColor(Qt::transparent);
    buttonFWUpdate->layer().backgroundColor = Qt::transparent;
    imageArrow = platform::makeChild<QLabel>(itemView);
    imageArrow->setGeometry(kWidth - 48, 28, 24, 24);
    imageArrow->setAlignment(Qt::AlignCenter);
}

void DeviceInfoController::setWidth(int width) {
    itemView->resize(width, itemView->height());
    buttonFWUpdate->move(width - 96, buttonFWUpdate->y());
    imageArrow->move(width - 48, imageArrow->y());
    // The texts take the room up to the firmware button: a name has up to 32
    // characters.
    const int textEnd = buttonFWUpdate->x() - kTextGap;
    for (ZTLabel* label : {model, model_Q2, deviceName, firmVersionLabel}) {
        label->resize(textEnd - label->x(), label->height());
    }
}

// Shows the current firmVersion and isFindDeviceOnly, so it has to be called again after either is
// changed.
void DeviceInfoController::updateView() {
    firmVersionLabel->setText(Theme::localized("DevFwVer") + " " +
                              QString::fromStdString(firmVersion));
    imageArrow->setEnabled(!isFindDeviceOnly);
}

void DeviceInfoController::launchapp() {
    AppLauncher::launch(info_);
}

void DeviceInfoController::pushFWUpdate() {
    // The delegate is null until the list sets it after construction; a request made without one
    // is dropped.
    if (delegate) {
        delegate->pushFirmUpdate(this, deviceLocation);
    }
}

void DeviceInfoController::backgroundViewMouseDown(QWidget* /*id*/) {
    // Presses are ignored while the hub is busy, so an impatient second click does not start
    // another launch.
    if (HubActivity::isBusy()) {
        return;
    }
    if (!isFindDeviceOnly) {
        // A find-only device has nothing to configure, so its whole card acts as the firmware
        // button instead, and only when that button could be pressed itself.
        launchapp();
    } else if (buttonFWUpdate->isVisible() && buttonFWUpdate->isEnabled()) {
        pushFWUpdate();
    }
}

}  // namespace kalvero::hub
