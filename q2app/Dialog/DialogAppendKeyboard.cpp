/*
 * Lets the user pick a keyboard definition file and closes with 1 only once that file has passed
 * the checks. The constructor turns the remembered path into a starting folder, pushSelect
 * replaces it in filePath with the chosen file, and pushAdd hands filePath to checkTargetFileType.
 * A refused file leaves the dialog open, so another one can be chosen.
 */
#include "q2app/Dialog/DialogAppendKeyboard.h"

#include <QLabel>
#include <QLineEdit>
#include <filesystem>
#include <system_error>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Device/DefinitionCatalog.h"
#include "CommonSource/XML/AppUtilDefinitions.h"
#include "CommonSource/XML/KeyboardProfile.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {
namespace {

constexpr int kAppendKeyboardWidth = 520;
constexpr int kAppendKeyboardHeight = 170;
constexpr int kAppendKeyboardCaptionWidth = 130;
constexpr int kAppendKeyboardSelectWidth = 40;
constexpr int kAppendKeyboardFieldHeight = 26;
// The limit is inclusive: 1002 passes and 1001 is refused.
constexpr double kMinimumVersion = 1002;

// A remembered firmware or definition file starts the chooser in its folder.
std::string startFolder(const std::string& keyboardPath) {
    if (keyboardPath.empty()) {
        return keyboardPath;
    }
    const std::filesystem::path path(keyboardPath);
    // The comparison is made in lower case, so "/a/B.KEY" starts the chooser in "/a" just as
    // "/a/b.key" does.
    QString lower = QString::fromStdString(path.string()).toLower();
    if (lower.contains(QLatin1String(".key")) || lower.contains(QLatin1String(".kvb"))) {
        return path.parent_path().string();
    }
    return keyboardPath;
}

}  // namespace

DialogAppendKeyboard::DialogAppendKeyboard(const std::string& keyboardPath)
    : Q2Dialog(QSize(kAppendKeyboardWidth, kAppendKeyboardHeight), "AppendKeyboard", "Append"),
      filePath(startFolder(keyboardPath)) {
    const int y = kMargin + kTitleHeight + 20;
    keyboardLabel =
        makeLabel(QRect(kMargin, y, kAppendKeyboardCaptionWidth, kAppendKeyboardFieldHeight),
                  Theme::localized("KeyboardProfile"));
    const int fieldLeft = kMargin + kAppendKeyboardCaptionWidth;
    // The field ends 6 pixels before the select button, whatever the margin is.
    keyboardPathLabel = makeField(QRect(
        fieldLeft, y, kAppendKeyboardWidth - kMargin - kAppendKeyboardSelectWidth - 6 - fieldLeft,
        kAppendKeyboardFieldHeight));
    // The field shows a bare file name while filePath holds the full path, so typing here could
    // not change the choice.
    keyboardPathLabel->setReadOnly(true);
    focusAtEnd(*keyboardPathLabel);
    selectButton =
        makeSelectButton(QRect(kAppendKeyboardWidth - kMargin - kAppendKeyboardSelectWidth, y,
                               kAppendKeyboardSelectWidth, kAppendKeyboardFieldHeight));

    QObject::connect(okButton, &QAbstractButton::clicked, this, [this] { pushAdd(); });
    QObject::connect(cancelButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    QObject::connect(selectButton, &QAbstractButton::clicked, this, [this] { pushSelect(); });
}

void DialogAppendKeyboard::pushSelect() {
    platform::FilePanel::Request request;
    request.kind = platform::FilePanel::Kind::OpenFile;
    request.directory = QString::fromStdString(filePath);
    request.nameFilters = {QStringLiteral("(*.key)")};
    const platform::FilePanel::Result result = runFilePanel(request);
    // The dialog can be closed while the file panel is open; a choice that comes back after that
    // is dropped.
    if (result.confirmed && !result.path.isEmpty() && !isClosing()) {
        filePath = result.path.toStdString();
        keyboardPathLabel->setText(
            QString::fromStdString(std::filesystem::path(filePath).filename().string()));
        focusAtEnd(*keyboardPathLabel);
    }
}

AppError DialogAppendKeyboard::checkTargetFileType(const std::string& path) {
    std::error_code ec;
    // Before a choice filePath is still the starting folder or path and the field is empty, so
    // pressing Add at once ends here. The error_code overload makes a failing file lookup count as
    // "not a file" instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec) || keyboardPathLabel->text().isEmpty()) {
        showMessage("FailedToAccessFile");
        return AppError::FileNotExist;
    }
    KeyboardProfile profile;
    const AppError read = fromShared(kalvero::AppUtil::loadProfile(path, profile, "Profile.xml"));
    if (read != AppError::NoError) {
        showMessage("FirmwareFileInvaliedOrCorrupted");
        return read;
    }
    // A version that does not read as a number is refused like an old one.
    const auto version = DefinitionCatalog::profileVersionNumber(profile.profileVersion);
    // From here on version is read only when refused is false, which guarantees that it holds a
    // number.
    bool refused = !version || *version < kMinimumVersion;
    for (const auto& inUse : AppParam::targetProfileList) {
        // Entries in the list may be null and are skipped.
        if (!refused && inUse && inUse->modelNumber == profile.modelNumber) {
            // Only a strictly newer definition in use blocks the file: with 1005 in use, 1004 is
            // refused, while 1005 can be added again.
            refused = inUse->dProfileVersion > *version;
            // The first entry of the same model decides; later ones are not compared.
            break;
        }
    }
    if (refused) {
        showMessage("FirmwareFileInvaliedOrCorrupted");
        return AppError::FileRead;
    }
    return AppError::NoError;
}

void DialogAppendKeyboard::pushAdd() {
    // The check has already shown its message on a refusal, so nothing more is reported here.
    if (checkTargetFileType(filePath) == AppError::NoError) {
        endModal(1);
    }
}

void DialogAppendKeyboard::pushCancel() {
    endModal(0);
}

}  // namespace kalvero::q2
