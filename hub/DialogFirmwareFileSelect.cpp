/*
 * Lets the user choose a firmware file, checks it against the current keyboard and ends the modal
 * run with 1 to go on with the update or 0 to give it up. pushSelect() puts the chosen path into
 * filePath; pushUpdate() then runs the file check, the questions and the search for a second
 * keyboard in turn, and a stop at one of them leaves the dialog open. Each check stores its
 * outcome in modelNumber and checkedImage. closeAllWindow() ends the dialog without the user.
 */
#include "hub/DialogFirmwareFileSelect.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <filesystem>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTLabel.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "hub/FirmwareFile.h"
#include "platform/core/Clock.h"
#include "platform/ui/FilePanel.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"

namespace kalvero::hub {

namespace {

constexpr int kFileSelectMargin = 24;
constexpr double kFileSelectCloseDelaySeconds = 0.5;

std::string lowerCase(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char outside ASCII can have.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

DialogFirmwareFileSelect::DialogFirmwareFileSelect(const std::string& updatePath,
                                                   std::int64_t location,
                                                   HubDeviceList::InfoList deviceInfoList)
    : ThemedDialog(kSize, Options{.movesToInitPosition = true, .listensForUnplug = false}),
      deviceLocation(location),
      rerirezDeviceList(std::move(deviceInfoList)) {
    buildLayout();
    if (const auto close = platform::ImageLibrary::themed("icon-close@2x.png", Theme::isDark())) {
        closeButton->setImage(*close);
    }
    updateButton->setText(Theme::localized("Update"));
    cancelButton->setText(Theme::localized("Cancel"));
    selectButton->setText(Theme::localized("ImageSelectSelect"));
    titleLabel->setText(Theme::localized("FirmwareUpdate"));
    updateLabel->setText(Theme::localized("DialogUpdateFileLabel"));
    filePath = updatePath;
    // The remembered path names the last file: the panel starts in its folder.
    const std::string lower = lowerCase(filePath);
    // Lower case makes ".KVB" count as well. A path with neither extension is taken to be a folder
    // already and is kept.
    if (!filePath.empty() &&
        (lower.find(".key") != std::string::npos || lower.find(".kvb") != std::string::npos)) {
        std::string folder = filePath;
        // parent_path() of a path that ends in a slash removes just the slash. "/fw/q3.kvb/"
        // therefore first becomes "/fw/q3.kvb" and then "/fw"; the size test leaves a lone "/"
        // alone.
        while (folder.size() > 1 && folder.back() == '/') {
            folder.pop_back();
        }
        filePath = std::filesystem::path(folder).parent_path().string();
    }
}

DialogFirmwareFileSelect::~DialogFirmwareFileSelect() = default;

void DialogFirmwareFileSelect::buildLayout() {
    QWidget* body = window();
    baseView = platform::makeChild<BackgroundView>(body, QRect(QPoint(0, 0), kSize));
    baseView->backgroundColor = AppParam::themed(AppParam::MessageBackgroundColorLight,
                                                 AppParam::MessageBackgroundColorDark);
    closeButton = platform::makeChild<ZTIconButton>(baseView);
    closeButton->setGeometry(kSize.width() - 44, 12, 28, 28);
    titleLabel = platform::makeChild<ZTLabel>(baseView);
    titleLabel->setGeometry(kFileSelectMargin, 16, kSize.width() - 2 * kFileSelectMargin - 40, 28);
    titleLabel->setFont(platform::UiFont::bold(18));
    updateLabel = platform::makeChild<ZTLabel>(baseView);
    updateLabel->setGeometry(kFileSelectMargin, 70, kSize.width() - 2 * kFileSelectMargin, 24);
    updateLabel->setFont(platform::UiFont::system(13));
    updatePathLabel = platform::makeChild<ZTLabel>(baseView);
    updatePathLabel->setGeometry(kFileSelectMargin, 102,
                                 kSize.width() - 2 * kFileSelectMargin - 130, 28);
    updatePathLabel->setFont(platform::UiFont::system(13));
    selectButton = platform::makeChild<ZTButton>(baseView);
    selectButton->setGeometry(kSize.width() - kFileSelectMargin - 120, 100, 120, 30);
    cancelButton = platform::makeChild<ZTButton>(baseView);
    cancelButton->setGeometry(kSize.width() - kFileSelectMargin - 2 * 130 - 12, kSize.height() - 58,
                              130, 34);
    updateButton = platform::makeChild<ZTButton>(baseView);
    updateButton->setGeometry(kSize.width() - kFileSelectMargin - 130, kSize.height() - 58, 130,
                              34);
    QObject::connect(selectButton, &QAbstractButton::clicked, this, [this] { pushSelect(); });
    QObject::connect(updateButton, &QAbstractButton::clicked, this, [this] { pushUpdate(); });
    QObject::connect(cancelButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    QObject::connect(closeButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    setKeyButtons(updateButton, cancelButton);
}

void DialogFirmwareFileSelect::pushSelect() {
    // A click that reaches the button while the chooser is up (queued behind
    // the one that opened it) opens no second chooser over the first.
    if (openPanel) {
        return;
    }
    platform::FilePanel::Request request;
    request.directory = QString::fromStdString(filePath);
    request.nameFilters = {QStringLiteral("(*.kvb)")};
    // Stays set while run() waits for the choice, which is how a second click and closeAllWindow()
    // can tell that a chooser is up. It is reset as soon as run() returns, so the next click can
    // open a new one.
    openPanel = platform::FilePanel::create();
    const auto chosen = openPanel->run(window(), request);
    openPanel.reset();
    // Cancelling the chooser keeps the earlier path and its label.
    if (chosen.confirmed && !chosen.path.isEmpty()) {
        filePath = chosen.path.toStdString();
        updatePathLabel->setText(
            QString::fromStdString(std::filesystem::path(filePath).filename().string()));
    }
}

AppError DialogFirmwareFileSelect::checkTargetFileType(const std::string& path) {
    checkedImage.clear();
    std::string model;
    std::string version;
    // If the current device is not a KeyboardEntryQ3, the cast gives null, and the file is checked
    // with an empty model and version.
    if (auto* keyboard = dynamic_cast<KeyboardEntryQ3*>(AppParam::device().get())) {
        keyboard->Q3_GetInfo(Q3_FirmwareInfo::ModelNumber, model, false);
        version = keyboard->firmwareVersionCompare().value_or(std::string());
    }
    modelNumber = model;
    FirmwareFile::Result result = FirmwareFile::check(path, model, version);
    // The message and the error are separate results: a text is shown whenever there is a key, but
    // only the returned error decides whether pushUpdate() goes on.
    if (!result.messageKey.empty()) {
        AppUtil::messageBox(result.messageKey, "OK", "");
    }
    // Taken over whatever the error is, so callers must go by the returned value and not by
    // whether checkedImage holds something.
    checkedImage = std::move(result.image);
    return result.error;
}

bool DialogFirmwareFileSelect::isExistSameDeviceType() const {
    const auto chosen =
        std::find_if(rerirezDeviceList.begin(), rerirezDeviceList.end(),
                     [&](const auto& card) { return card->deviceLocation == deviceLocation; });
    // Without a hardNumber there is nothing to compare, and other entries with an empty one would
    // wrongly count as the same kind.
    if (chosen == rerirezDeviceList.end() || (*chosen)->hardNumber.empty()) {
        return false;
    }
    // The first six characters stand for the kind: "ABCDEF01" and "ABCDEF02" match. A shorter
    // number is compared whole, since substr() stops at the end of the text.
    const std::string kind = (*chosen)->hardNumber.substr(0, 6);
    const auto same =
        std::count_if(rerirezDeviceList.begin(), rerirezDeviceList.end(), [&](const auto& card) {
            return !card->isBLEDevice && card->hardNumber.substr(0, 6) == kind;
        });
    // A wired chosen device is counted too, so 2 means one other wired device of its kind.
    return same > 1;
}

void DialogFirmwareFileSelect::pushUpdate() {
    // The file is checked before any question is asked, so nobody has to confirm an update that
    // cannot be made. After an early return another file can be chosen and Update pressed again.
    if (checkTargetFileType(filePath) != AppError::NoError) {
        return;
    }
    if (AppUtil::messageBox("CheckKeyboardFirmwareUpdate", "OK", "Cancel") != 1) {
        return;
    }
    if (isExistSameDeviceType()) {
        AppUtil::messageBox("CheckNotRerirezOtherKeyboard", "OK", "");
        return;
    }
    if (AppUtil::messageBox("CheckNotDisconnectUSBCacle", "OK", "Cancel") == 1) {
        // Reached only when both questions are answered with 1 and no second device of the same
        // kind is found.
        endModal(1);
    }
}

void DialogFirmwareFileSelect::pushCancel() {
    endModal(0);
}

void DialogFirmwareFileSelect::closeAllWindow() {
    // The chooser goes first because its run() is nested inside pushSelect(), which has to return
    // before the dialog itself can finish.
    if (openPanel && openPanel->isVisible()) {
        openPanel->close();
    }
    if (window() != nullptr) {
        window()->hide();
    }
    const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(
        platform::Clock::toReal(kFileSelectCloseDelaySeconds));
    // The window is already hidden, and the end of the modal run follows after the delay, which
    // gives a chooser that was just closed time to return. With `this` as context the timer does
    // nothing if the dialog is destroyed first.
    QTimer::singleShot(static_cast<int>(delay.count()), this, [this] { endModal(0); });
}

}  // namespace kalvero::hub
