/*
 * Fills a dashboard panel with facts read from the connected keyboard and lets the user rename it.
 * The constructor lays out the fields empty; initControler later reads the device that AppParam
 * holds and fills them. Name changes pass through showName, which updates the panel, then the
 * header label, then the connection picture placed by that label's text. A rename stores the name
 * in the keyboard with device polling stopped, and after a successful write announceName passes it
 * on. The host supplies the header widgets and keeps the hardware number that announceName reads
 * back.
 */
#include "q3app/FunctionPanel/PanelDeviceController.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPixmap>
#include <limits>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/AppUtilFiles.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/Logger.h"
#include "CommonSource/Utility/UiParts/AppUtilImages.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "q3app/FunctionPanel/DashboardLayout.h"
#include "q3app/FunctionPanel/IPanelHost.h"
#include "q3app/FunctionPanel/MainWindowPanelHost.h"

namespace kalvero::q3 {

namespace {

// pushEditButton passes this page both to SetMemoryMapAscii and to the write that follows, so the
// two steps have to agree on it.
constexpr int kNamePage = 40;
constexpr int kNameLength = 32;
constexpr int kAscii16Mode = 16;
constexpr int kCaptionWidth = 100;
constexpr int kEditWidth = 64;

// A failed read is logged and gives an empty string; whatever the call may have put into the text
// is dropped, so callers can show the result without checking.
std::string readInfo(KeyboardEntryQ3& keyboard, Q3_FirmwareInfo item, const char* failure) {
    std::string text;
    if (keyboard.Q3_GetInfo(item, text, false) != AppError::NoError) {
        KALVERO_LOG_INFO(failure);
        text.clear();
    }
    return text;
}

// Where the label's text ends, in its parent's coordinates: for the centred
// header name its frame's centre plus half the text's width.
double textRightEdge(const QLabel& label) {
    const QRect frame = label.geometry();
    // contentsRect is in the label's own coordinates, while geometry is in the parent's, so it is
    // shifted by the frame's corner before the two are used together.
    const QRect inside = label.contentsRect().translated(frame.topLeft());
    const double width = QFontMetricsF(label.font()).horizontalAdvance(label.text());
    const Qt::Alignment alignment = label.alignment();
    if (alignment.testFlag(Qt::AlignHCenter)) {
        // A frame at x 100 that is 200 wide, holding text 60 wide, gives 100 + 100 + 30 = 230.
        return frame.x() + frame.width() / 2.0 + width / 2;
    }
    if (alignment.testFlag(Qt::AlignRight)) {
        // QRect::right() is x + width - 1, so one is added to get the true edge: x 10 and width
        // 100 give 109, and the edge is 110.
        return inside.right() + 1.0;
    }
    return inside.x() + width;
}

}  // namespace

// ownHost_ is declared before mainController_ and so is built first; the last initialiser relies
// on that when it takes the pointer from ownHost_.
PanelDeviceController::PanelDeviceController(QWidget* pane, IPanelHost* mainController)
    : view_(DashboardLayout::view(pane)),
      ownHost_(mainController == nullptr ? std::make_unique<MainWindowPanelHost>() : nullptr),
      mainController_(mainController != nullptr ? mainController : ownHost_.get()) {
    viewDidLoad();
}

// view_ is a QPointer and reads null here if the pane has already destroyed the view, so no
// dangling pointer is handed on.
PanelDeviceController::~PanelDeviceController() {
    DashboardLayout::deleteView(view_);
}

void PanelDeviceController::viewDidLoad() {
    const int m = DashboardLayout::kMargin;
    const int valueX = m + kCaptionWidth;
    const int valueWidth = DashboardLayout::kContentWidth - kCaptionWidth;
    devInfoTitle = DashboardLayout::title(view_);
    auto row = [&](int y, ZTTextField*& caption, ZTTextField*& value) {
        caption = DashboardLayout::label(view_, QRect(m, y, kCaptionWidth, 24));
        value = DashboardLayout::label(view_, QRect(valueX, y, valueWidth, 24));
    };
    row(52, devModelTitle, devModel);
    // The name has a line of its own under its caption: 16 characters of any
    // width fit there.
    devNameTitle = DashboardLayout::label(view_, QRect(m, 88, kCaptionWidth, 24));
    // The x is the right end of the content width less the button's own width, which lines the
    // button up with the right edge of the value fields.
    buttomEdit = DashboardLayout::button(
        view_, QRect(m + DashboardLayout::kContentWidth - kEditWidth, 86, kEditWidth, 28));
    devName = DashboardLayout::label(view_, QRect(m, 118, DashboardLayout::kContentWidth, 24));
    row(160, devFwVersionTitle, devFwVersion);
    row(196, devLayoutTitle, devLayout);
    connect(buttomEdit, &QAbstractButton::clicked, this, [this] { pushEditButton(); });

    devInfoTitle->setStringValue(Theme::localized("DevnameDevice"));
    devModelTitle->setStringValue(Theme::localized("DevnameModel"));
    devNameTitle->setStringValue(Theme::localized("DevnameName"));
    devFwVersionTitle->setStringValue(Theme::localized("DevFwVersion"));
    devLayoutTitle->setStringValue(Theme::localized("DevnameStatusKeyboardLayoutTitle"));
    devModel->setStringValue(QString());
    devName->setStringValue(QString());
    devFwVersion->setStringValue(QString());
    buttomEdit->setText(Theme::localized("WirelessPanelEdit"));
}

void PanelDeviceController::initControler() {
    // The cast gives null both for no device and for a device of another type. In these cases, and
    // with an empty profile path, the panel and the host keep what they had.
    const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
    if (keyboard == nullptr || keyboard->profilePath.empty()) {
        return;
    }
    const std::string hardNumber =
        readInfo(*keyboard, Q3_FirmwareInfo::HardNumber, "Error: Q3_GetInfo HardNumber");
    devModel->setStringValue(QString::fromStdString(hardNumber));
    // The host keeps this number for announceName, which writes it into the device information
    // file after a rename. After a failed read it is empty.
    mainController_->setNowHardNumber(hardNumber);

    const std::string name =
        readInfo(*keyboard, Q3_FirmwareInfo::DeviceName, "Error: Q3_GetInfo DeviceName");
    devName->toolTipDisplay = true;
    showName(*keyboard, QString::fromStdString(name));
    mainController_->setNowDeviceName(name);

    // A keyboard whose version was never read leaves the row empty.
    devFwVersion->setStringValue(QString::fromStdString(keyboard->firmwareVersion().value_or("")));
    const bool jis = AppUtil::isJisKeyboardLayout(keyboard->productID(), keyboard->vendorID(),
                                                  keyboard->keyboardLanguagType);
    devLayout->setStringValue(Theme::localized(jis ? "DevnameInterfaceLunguageJapanese"
                                                   : "DevnameInterfaceLunguageEnglish"));
}

void PanelDeviceController::showName(const KeyboardEntryQ3& keyboard, const QString& name) {
    devName->setStringValue(name);
    // The header takes the field's text rather than the argument, so both show the same string
    // even if the field alters what it is given.
    if (QLabel* label = mainController_->labelDeviceName()) {
        label->setText(devName->text());
    }
    // This has to come after the header text is set, because the picture's place is computed from
    // the width of that text.
    updateRerirezionType(keyboard);
}

void PanelDeviceController::updateRerirezionType(const KeyboardEntryQ3& keyboard) {
    QLabel* label = mainController_->labelDeviceName();
    QLabel* picture = mainController_->connectionTypeImage();
    if (label == nullptr || picture == nullptr) {
        return;
    }
    // Just the x changes, cut to a whole pixel; the picture keeps its height in the window.
    picture->move(static_cast<int>(textRightEdge(*label)), picture->y());

    const bool bluetooth = keyboard.hidGetDeviceTranceport() == EnumDeviceTrancePort::Bluetooth;
    const auto image =
        AppUtil::getImageLightOrDark(bluetooth ? "RerirezionBT.png" : "RerirezionUSB.png");
    // Without an image the picture keeps its former pixmap, though it has already been moved.
    if (image) {
        picture->setPixmap(QPixmap::fromImage(*image));
    }
}

// Shows the new name first and stores it second: the text sent to the keyboard is read back from
// devName. The mask is removed and polling restarted ahead of the returns that follow them, so no
// outcome leaves the window masked or its polling stopped.
void PanelDeviceController::pushEditButton() {
    IMainViewController* window = AppParam::mainController;
    if (window != nullptr) {
        window->setDialogMask(true);
    }
    QString editText;
    const int result = mainController_->runDialogEditText(Theme::localized("DevnameRenameDevice"),
                                                          devName->text(), kAscii16Mode, editText);
    if (window != nullptr) {
        window->removeMaskView();
    }
    // The device is fetched after the dialog has closed, so the rename goes to the one current
    // now; if there is none by then, nothing is shown or stored.
    const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
    if (result != 1 || keyboard == nullptr) {
        return;
    }
    showName(*keyboard, editText);
    if (window != nullptr) {
        window->stopDevicePolling();
    }
    AppError error = keyboard->SetMemoryMapAscii(Q3_MemorySurface::ROM, kNamePage,
                                                 devName->text().toStdString(), kNameLength);
    // The outcome of the first step is kept apart because the write below reuses error. A refusal
    // restores the old name, while a failed write is reported to the host.
    const bool refused = error != AppError::NoError;
    if (!refused) {
        error = keyboard->_CMD_WriteWithUpdateROM(kNamePage);
    }
    if (window != nullptr) {
        window->startDevicePolling();
    }
    if (refused) {
        // A name the model cannot store (a character it has no byte for)
        // never left the program: the keyboard keeps its name, and so does
        // the window.
        KALVERO_LOG_INFO("Error: Q3_SetInfo DeviceName");
        // The field and header already show the refused name, so the name is read from the
        // keyboard again and put back in both.
        showName(*keyboard, QString::fromStdString(readInfo(*keyboard, Q3_FirmwareInfo::DeviceName,
                                                            "Error: Q3_GetInfo DeviceName")));
        return;
    }
    if (error != AppError::NoError) {
        KALVERO_LOG_INFO("Error: Q3_SetInfo DeviceName");
        // Location 0 is not reported to the host; the failure is then just logged.
        if (AppParam::selectDeviceLocation != 0) {
            mainController_->setRerirezedDeviceError(AppParam::selectDeviceLocation);
        }
        return;
    }
    if (window != nullptr) {
        window->setKeyboardSettingsChanged(true);
    }
    announceName();
}

void PanelDeviceController::announceName() {
    const std::int64_t location = AppParam::selectDeviceLocation;
    const QLabel* label = mainController_->labelDeviceName();
    // The name comes from the header label, which showName has just set; without a label an empty
    // name is announced.
    const std::string name = label != nullptr ? label->text().toStdString() : std::string();
    platform::DistributedNotificationCenter::defaultCenter().post(
        "ChangeDeviceNameNotification",
        {{"DeviceLocation", std::to_string(location)}, {"DeviceName", name}});
    // The file function takes 32 bits, so a location outside that range gets the notification but
    // no file. Without the check 4294967296 would be cast to 0 and written under another location.
    if (location >= 0 && location <= std::numeric_limits<std::uint32_t>::max()) {
        AppUtil::createDeviceInfoFile(static_cast<std::uint32_t>(location), name,
                                      mainController_->nowHardNumber());
    }
}

}  // namespace kalvero::q3
