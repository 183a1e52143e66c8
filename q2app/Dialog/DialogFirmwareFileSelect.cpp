/*
 * Lets the user choose a firmware file and walks through the questions that come before an update.
 * pushSelect stores the choice in filePath, and pushUpdate runs the file check, the first
 * confirmation, the test for a second device and the unplug warning in that order. A failure at
 * one of these steps returns with the dialog still open, so the user can correct the cause and
 * press Update again. The dialog ends with 1 only after the last confirmation.
 */
#include "q2app/Dialog/DialogFirmwareFileSelect.h"

#include <QLabel>
#include <QLineEdit>
#include <filesystem>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Device/IDeviceEntry.h"
#include "CommonSource/Utility/AppUtil.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Device/FirmwareFile.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {
namespace {

constexpr int kFileSelectSelectWidth = 40;
constexpr int kFileSelectFieldHeight = 26;
constexpr int kLabelTop = 56;
constexpr int kFieldTop = 84;

}  // namespace

// updateButton is another name for the base class's OK button, not a second widget, so only one of
// the two names may be connected to pushUpdate.
DialogFirmwareFileSelect::DialogFirmwareFileSelect(const std::string& updatePath)
    : Q2Dialog(kSize, "FirmwareUpdate", "Update"),
      updateButton(okButton),
      filePath(FirmwareFile::chooserFolder(updatePath)) {
    const int width = kSize.width() - 2 * kMargin;
    updateLabel =
        makeLabel(QRect(kMargin, kLabelTop, width, 22), Theme::localized("DialogUpdateFileLabel"));
    // The field gives up the button's 40 pixels and a gap of 8.
    updatePathLabel = makeField(
        QRect(kMargin, kFieldTop, width - kFileSelectSelectWidth - 8, kFileSelectFieldHeight));
    updatePathLabel->setReadOnly(true);
    selectButton =
        makeSelectButton(QRect(kSize.width() - kMargin - kFileSelectSelectWidth, kFieldTop,
                               kFileSelectSelectWidth, kFileSelectFieldHeight));
    focusAtEnd(*updatePathLabel);
    QObject::connect(selectButton, &QAbstractButton::clicked, this, [this] { pushSelect(); });
    QObject::connect(updateButton, &QAbstractButton::clicked, this, [this] { pushUpdate(); });
    QObject::connect(cancelButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
}

DialogFirmwareFileSelect::~DialogFirmwareFileSelect() = default;

void DialogFirmwareFileSelect::pushSelect() {
    platform::FilePanel::Request request;
    request.kind = platform::FilePanel::Kind::OpenFile;
    request.directory = QString::fromStdString(filePath);
    request.nameFilters = {QStringLiteral("(*.kvb)")};
    const platform::FilePanel::Result chosen = runFilePanel(request);
    // A cancelled panel keeps the earlier choice, and so does a dialog that was closed while the
    // panel was open.
    if (!chosen.confirmed || chosen.path.isEmpty() || isClosing()) {
        return;
    }
    filePath = chosen.path.toStdString();
    // The name alone is shown; filePath keeps the full path for the check and for the opener.
    updatePathLabel->setText(
        QString::fromStdString(std::filesystem::path(filePath).filename().string()));
    focusAtEnd(*updatePathLabel);
}

AppError DialogFirmwareFileSelect::checkTargetFileType(const std::string& path) {
    // The local pointer keeps the device object alive during the check and while the message is
    // shown, even if the selected device changes.
    const std::shared_ptr<IDeviceEntry> device = AppParam::device();
    const FirmwareFile::Check check =
        FirmwareFile::check(path, device->modelNumber(), device->firmwareVersionCompare());
    // The check names the text that explains its refusal, so the result and the message belong
    // together.
    if (check.result != AppError::NoError) {
        showMessage(check.messageKey);
    }
    return check.result;
}

bool DialogFirmwareFileSelect::confirmed(const std::string& messageKey, const std::string& okKey,
                                         const std::string& cancelKey) {
    // The closing test comes after the box, because the dialog may be closed while the box waits
    // for an answer. A Yes given after that must not start an update.
    return kalvero::AppUtil::messageBox(messageKey, okKey, cancelKey) == 1 && !isClosing();
}

void DialogFirmwareFileSelect::pushUpdate() {
    // The check may have shown a message and let events run, so the dialog can be closing even
    // when the file was accepted.
    if (checkTargetFileType(filePath) != AppError::NoError || isClosing()) {
        return;
    }
    if (!confirmed("CheckKeyboardFirmwareUpdate", "Yes", "No")) {
        return;
    }
    // With two devices of the model the update could write either: the user
    // unplugs the other one first.
    if (mainController != nullptr && mainController->isExistSameDeviceType()) {
        showMessage("CheckNotRerirezOtherKeyboard");
        return;
    }
    // This warning comes last, directly before the run ends and the opener takes over.
    if (confirmed("CheckNotDisconnectUSBCacle", "OK", "Cancel")) {
        endModal(1);
    }
}

void DialogFirmwareFileSelect::pushCancel() {
    endModal(0);
}

}  // namespace kalvero::q2
