/*
 * Asks for a folder, typed into the field or picked in a folder panel, and ends with 1 on OK or 0
 * on Cancel. The text field is what OK reads, so pushSelect copies a picked folder into it. pushOK
 * checks the path, creates the folder and tests writing; a refusal shows a message and leaves the
 * dialog open.
 */
#include "q2app/Dialog/DialogProfileFolderSelect.h"

#include <QLabel>
#include <QLineEdit>
#include <filesystem>
#include <system_error>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Device/AppUtilFiles.h"
#include "q2app/Controls/ZTButton.h"

namespace kalvero::q2 {
namespace {

constexpr int kFolderSelectWidth = 520;
constexpr int kFolderSelectHeight = 170;
constexpr int kFolderSelectCaptionWidth = 110;
constexpr int kFolderSelectSelectWidth = 40;
constexpr int kFolderSelectFieldHeight = 26;

// Judges by the error code and the final check, not by the return value of create_directories,
// which is false for a folder that already exists.
bool createFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return !ec && std::filesystem::is_directory(path, ec);
}

}  // namespace

DialogProfileFolderSelect::DialogProfileFolderSelect(const std::string& folderPath)
    : Q2Dialog(QSize(kFolderSelectWidth, kFolderSelectHeight), "FolderSetting"),
      filePath(folderPath) {
    const int y = kMargin + kTitleHeight + 20;
    folderLabel = makeLabel(QRect(kMargin, y, kFolderSelectCaptionWidth, kFolderSelectFieldHeight),
                            Theme::localized("DialogFolderLabel"));
    const int fieldLeft = kMargin + kFolderSelectCaptionWidth;
    // The field takes what the caption, the button and a gap of 6 leave: 520 - 110 - 40 - 6 = 364,
    // less both margins.
    folderPathLabel = makeField(
        QRect(fieldLeft, y, kFolderSelectWidth - kMargin - kFolderSelectSelectWidth - 6 - fieldLeft,
              kFolderSelectFieldHeight));
    folderPathLabel->setText(QString::fromStdString(filePath));
    selectButton = makeSelectButton(QRect(kFolderSelectWidth - kMargin - kFolderSelectSelectWidth,
                                          y, kFolderSelectSelectWidth, kFolderSelectFieldHeight));
    focusAtEnd(*folderPathLabel);

    QObject::connect(okButton, &QAbstractButton::clicked, this, [this] { pushOK(); });
    QObject::connect(cancelButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    QObject::connect(selectButton, &QAbstractButton::clicked, this, [this] { pushSelect(); });
}

void DialogProfileFolderSelect::pushSelect() {
    platform::FilePanel::Request request;
    request.kind = platform::FilePanel::Kind::OpenFolder;
    request.directory = folderPathLabel->text();
    const platform::FilePanel::Result result = runFilePanel(request);
    // The dialog may have begun closing while the panel was open, so the field is touched only if
    // it has not.
    if (result.confirmed && !result.path.isEmpty() && !isClosing()) {
        filePath = result.path.toStdString();
        folderPathLabel->setText(result.path);
        focusAtEnd(*folderPathLabel);
    }
}

void DialogProfileFolderSelect::refuse() {
    showMessage("CanNotWriteToThisFolder");
    if (!isClosing()) {
        focusAtEnd(*folderPathLabel);
    }
}

void DialogProfileFolderSelect::pushOK() {
    std::string path = folderPathLabel->text().toStdString();
    filePath = path;
    // Only a whole path names one folder: a relative one would depend on
    // where the program started, and "~" is no folder of its own here.
    if (path.find(':') != std::string::npos ||
        (!path.empty() && !std::filesystem::path(path).is_absolute())) {
        refuse();
        return;
    }
    // The path is joined with file names later, so it must end in exactly this separator: "/a/b"
    // becomes "/a/b/", while "/a/b/" stays as it is.
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    if (!createFolder(path) || !kalvero::AppUtil::isEnableFoldrWrite(path)) {
        refuse();
        return;
    }
    // Stored again because the earlier assignment held the text as typed, perhaps without the
    // final "/".
    filePath = path;
    endModal(1);
}

void DialogProfileFolderSelect::pushCancel() {
    endModal(0);
}

}  // namespace kalvero::q2
