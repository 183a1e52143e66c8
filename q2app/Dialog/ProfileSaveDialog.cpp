/*
 * Runs two ways of saving over one set of widgets. A click on the check box goes through
 * InitDefaluOrOverwiteItem, which lists the profiles again and then either shows the selected
 * one's name and comment or proposes a free name. A row change comes back from ProfileTable and
 * refills the same two fields; pushOK then checks the entries step by step and leaves the dialog
 * open at the first refusal. The subclass's hooks cannot be called until the base constructor has
 * returned, which is why the setup is split between buildLayout and finishInit.
 */
#include "q2app/Dialog/ProfileSaveDialog.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Device/AppUtilFiles.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/QtColor.h"
#include "platform/ui/UiFont.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Controls/ZTCheckBox.h"
#include "q2app/Dialog/ProfileFileList.h"
#include "q2app/Dialog/ProfileSaveText.h"
#include "q2app/Dialog/ProfileTable.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {
namespace {

constexpr int kWidth = 520;
constexpr int kHeight = 440;
constexpr int kFieldHeight = 26;
constexpr int kCaptionHeight = 20;
// A folder holding this many proposed names already gets no proposal.
constexpr int kNameBound = 100000;
// Dims the rows in new mode, where the list is disabled.
const QColor kNewModeRowColour(128, 128, 128);

// Ends in a slash so that callers can append a file name directly: "/a/b" gives "/a/b/". An empty
// setting stays empty, since a lone slash would mean the root folder.
std::string userFolder() {
    std::string folder = AppParam::userProfileFilePath;
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// An empty path counts as absent, which lets pushOK pass an empty resource path. With the error
// code overload a failed lookup answers false instead of throwing.
bool exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

}  // namespace

ProfileSaveDialog::ProfileSaveDialog() : Q2Dialog(QSize(kWidth, kHeight), "SaveTheProfile") {
    buildLayout();
}

// Must stay in this file: the header only forward declares ProfileTable, and the unique_ptr needs
// the full type to delete it.
ProfileSaveDialog::~ProfileSaveDialog() = default;

// Stacks the widgets downwards with a running y and gives the comment editor the height left above
// the buttons. It runs inside the base constructor, so it must not call the pure virtual hooks.
void ProfileSaveDialog::buildLayout() {
    const int width = kWidth - 2 * kMargin;
    int y = kMargin + kTitleHeight + 8;
    profileNameLabel =
        makeLabel(QRect(kMargin, y, width, kCaptionHeight), Theme::localized("DialogProfileName"));
    y += kCaptionHeight + 2;
    profileName = makeField(QRect(kMargin, y, width, kFieldHeight));
    y += kFieldHeight + 10;

    checkOverWiteButton = platform::makeChild<ZTCheckBox>(baseView);
    checkOverWiteButton->setText(Theme::localized("ProfileOverwrite"));
    checkOverWiteButton->setFont(platform::UiFont::system(13));
    checkOverWiteButton->setGeometry(kMargin, y, width, kCaptionHeight + 2);
    checkOverWiteButton->backgroundColor = platform::Color::grey(26, 0);
    y += kCaptionHeight + 12;

    listboxFileListLabel =
        makeLabel(QRect(kMargin, y, width, kCaptionHeight), Theme::localized("DialogProfileList"));
    y += kCaptionHeight + 2;
    table_ = std::make_unique<ProfileTable>(baseView, QRect(kMargin, y, width, 130),
                                            [this](int row) { tableViewSelectionDidChange(row); });
    listboxFileList = table_->view;
    y += 130 + 10;

    textFileCommentLabel = makeLabel(QRect(kMargin, y, width, kCaptionHeight),
                                     Theme::localized("DialogProfileComment"));
    y += kCaptionHeight + 2;
    scrollView = makeTextView(QRect(kMargin, y, width, buttonTop() - 14 - y));

    QObject::connect(okButton, &QAbstractButton::clicked, this, [this] { pushOK(); });
    QObject::connect(cancelButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    // The clicked signal answers the user alone; setChecked does not emit it, so the code can turn
    // the box off without starting another mode switch.
    QObject::connect(checkOverWiteButton, &QAbstractButton::clicked, this,
                     [this] { checkOverWrite_Checked(); });
    QObject::connect(scrollView, &QPlainTextEdit::textChanged, this, [this] { commentChanged(); });
}

// The fields are emptied first because the mode setup fills them. Turning the box off sends no
// click, hence the direct call at the end.
void ProfileSaveDialog::finishInit() {
    profileName->clear();
    scrollView->clear();
    acceptedComment_.clear();
    checkOverWiteButton->setChecked(false);
    InitDefaluOrOverwiteItem();
}

bool ProfileSaveDialog::isOverwriteMode() const {
    return checkOverWiteButton->isChecked();
}

int ProfileSaveDialog::selectedRow() const {
    return table_->selectedRow();
}

void ProfileSaveDialog::selectRow(int row) {
    table_->selectRow(row);
}

void ProfileSaveDialog::checkOverWrite_Checked() {
    InitDefaluOrOverwiteItem();
}

// The list is refreshed before anything else, because both the check box's state and the row to
// select depend on the names found.
void ProfileSaveDialog::InitDefaluOrOverwiteItem() {
    UpdateListboxWithFileList();
    const bool overwrite = isOverwriteMode();
    profileName->setEnabled(!overwrite);
    if (fileNameList.empty() && checkOverWiteButton->isEnabled()) {
        // Nothing to overwrite: the box stays off and dimmed from now on.
        checkOverWiteButton->setChecked(false);
        checkOverWiteButton->setEnabled(false);
        auto effect = std::make_unique<QGraphicsOpacityEffect>();
        effect->setOpacity(0.25);
        checkOverWiteButton->setGraphicsEffect(effect.release());
    }
    if (overwrite) {
        int row = selectedRow();
        // Refilling the table dropped its selection, but indexSet still holds the last accepted
        // row, so a return from new mode comes back to it: {2} selects the third row. A list in
        // which no row was ever chosen starts at row 0.
        if (row < 0 && !fileNameList.empty()) {
            if (table_->indexSet.empty()) {
                table_->indexSet = {0};
            }
            selectRow(*table_->indexSet.begin());
            row = selectedRow();
        }
        UpdateListboxSelectItem(row);
        listboxFileList->setFocus();
        return;
    }
    profileName->setText(QString::fromStdString(defaultName()));
    scrollView->clear();
    focusName();
}

// Names and paths must keep the same order, because a table row serves as the index into both.
void ProfileSaveDialog::UpdateListboxWithFileList() {
    const bool overwrite = isOverwriteMode();
    listboxFileList->setEnabled(overwrite);
    if (overwrite) {
        listboxFileList->setFocus();
    }
    const ProfileFileList list =
        ProfileFileList::build(userFolder(), ProfileFileList::resourceFolder(), extension(),
                               [this](const std::string& path) { return containsProfile(path); });
    filePathList = list.filePathList;
    fileNameList = list.fileNameList;
    tableArray = fileNameList;

    table_->setRowColour(overwrite ? QColor(Qt::white) : kNewModeRowColour);
    table_->fill(tableArray);
}

// Shows a profile by its index in the lists; -1 or an index past the end empties both fields.
void ProfileSaveDialog::UpdateListboxSelectItem(int selectedIndex) {
    profileName->clear();
    std::string comment;
    if (selectedIndex >= 0 && selectedIndex < static_cast<int>(fileNameList.size())) {
        const auto index = static_cast<std::size_t>(selectedIndex);
        profileName->setText(QString::fromStdString(fileNameList[index]));
        // A failed read gives an empty comment and no message, so the profile can still be chosen.
        if (readComment(filePathList[index], comment) != AppError::NoError) {
            comment.clear();
        }
    }
    scrollView->setPlainText(QString::fromStdString(comment));
}

// Without a selected row the fields fall back to the first profile, as long as there is one.
void ProfileSaveDialog::tableViewSelectionDidChange(int row) {
    UpdateListboxSelectItem(row < 0 && !tableArray.empty() ? 0 : row);
}

// Works by rollback: textChanged arrives after the edit, so the last text within the limit is kept
// in acceptedComment_ to be put back.
void ProfileSaveDialog::commentChanged() {
    const QString text = scrollView->toPlainText();
    if (ProfileSaveText::graphemeCount(text) <= ProfileSaveText::kMaxCommentLength) {
        acceptedComment_ = text;
        return;
    }
    // Longer than allowed: the change is refused as a whole.
    const int position =
        std::min(scrollView->textCursor().position(), static_cast<int>(acceptedComment_.size()));
    // Without the blocker, putting the text back would call this slot again. setPlainText also
    // moves the cursor to the start, so the position taken before is restored, limited to the
    // accepted text: typing at the end of 1024 letters leaves the cursor at 1025, which becomes
    // 1024.
    const QSignalBlocker blocker(scrollView);
    scrollView->setPlainText(acceptedComment_);
    QTextCursor cursor = scrollView->textCursor();
    cursor.setPosition(position);
    scrollView->setTextCursor(cursor);
}

void ProfileSaveDialog::focusName() {
    focusAtEnd(*profileName);
}

// The message box blocks, and the dialog may be told to close while it is up; the focus is then
// left alone.
void ProfileSaveDialog::refuse(const std::string& messageKey, bool focus) {
    showMessage(messageKey);
    if (focus && !isClosing()) {
        focusName();
    }
}

// A name is taken if its file exists with the subclass's extension, whichever models the file
// holds. Four digits are the minimum width: 7 gives "0007", 12345 gives "12345".
std::string ProfileSaveDialog::firstFreeName(const std::string& namePrefix) const {
    const std::string folder = userFolder();
    for (int i = 0; i < kNameBound; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%04d", i);
        const std::string name = namePrefix + number;
        if (!exists(folder + name + extension())) {
            return name;
        }
    }
    return {};
}

// No profile is copied or written until all the checks have passed, and the dialog ends only after
// writeProfile succeeds.
void ProfileSaveDialog::pushOK() {
    const bool overwrite = isOverwriteMode();
    // The name field is disabled in this mode, so the selected row decides the name.
    if (overwrite) {
        const int row = selectedRow();
        if (row >= 0 && !fileNameList.empty()) {
            profileName->setText(
                QString::fromStdString(fileNameList[static_cast<std::size_t>(row)]));
        }
    } else if (profileName->text().contains(QLatin1Char(':'))) {
        refuse("FailedToSaveProfile", true);
        return;
    }
    const QString name = ProfileSaveText::trimmed(profileName->text());
    // Puts the trimmed name back in the field, so the user sees the one really used even when a
    // later check refuses it.
    profileName->setText(name);
    const std::string folder = userFolder();
    if (!kalvero::AppUtil::isEnableFoldrWrite(folder)) {
        refuse("CanNotWriteToThisFolder", false);
        return;
    }
    // The name becomes a file name inside the folder, nothing else.
    if (!ProfileSaveText::isSafeName(name)) {
        refuse("FailedToSaveProfile", true);
        return;
    }
    const std::string fileName = name.toStdString() + extension();
    const std::string filePath = folder + fileName;
    const std::string resources = ProfileFileList::resourceFolder();
    const std::string resourcePath = resources.empty() ? std::string() : resources + fileName;
    // In new mode a user file is a conflict only if it already holds this model's member; one with
    // other models alone passes. A ready-made profile holding this model blocks its name in both
    // modes.
    if ((!overwrite && containsProfile(filePath)) ||
        (!resourcePath.empty() && containsProfile(resourcePath))) {
        refuse("FileAlreadyExists", true);
        return;
    }
    // A file already in the user folder is left as it is. The check above ensures that a
    // ready-made file copied here lacks this model.
    if (!exists(filePath) && exists(resourcePath)) {
        // The device's member joins the models of the ready-made profile.
        std::error_code ec;
        std::filesystem::copy_file(resourcePath, filePath, ec);
    }
    // The length limit applies to the text as typed; percent-encoding can make the stored form
    // longer.
    const QString comment = ProfileSaveText::trimmed(scrollView->toPlainText());
    scrollView->setPlainText(comment);
    if (writeProfile(filePath, ProfileSaveText::percentEncode(comment)) != AppError::NoError) {
        refuse("FailedToSaveProfile", false);
        return;
    }
    // 1 stands for a stored profile; pushCancel and closeAllWindow end with 0.
    endModal(1);
}

void ProfileSaveDialog::pushCancel() {
    endModal(0);
}

}  // namespace kalvero::q2
