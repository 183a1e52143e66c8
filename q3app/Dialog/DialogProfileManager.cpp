/*
 * Keeps a list of the .prf files of one folder in step with the disk and moves settings between
 * those files and the connected keyboard. The constructor builds the controls, sets the folder and
 * fills the list, in that order, because the later steps write into the controls. List rows and
 * fileNameList_ share the same numbering, and pathOf turns a name back into a path when a profile
 * is read, written or deleted. A new selection passes through selectionChanged to
 * UpdateListboxSelectItem, which fills the export name and then switches the Delete and Import
 * buttons. The folder is held without a trailing slash in currentProfilePath_ and with one in
 * AppParam::userProfileFilePath.
 */
#include "q3app/Dialog/DialogProfileManager.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTTableView.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/AppUtilFiles.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Device/UserProfile.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/XML/UserProfileFile.h"
#include "platform/core/Folders.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"
#include "q3app/Dialog/DialogFrame.h"
#include "q3app/Dialog/DialogKeys.h"
#include "q3app/KeyboardView/KeyboardWrites.h"

namespace kalvero {
namespace {

namespace fs = std::filesystem;

constexpr int kManagerWidth = 520;
constexpr int kManagerHeight = 520;
constexpr int kManagerMargin = DialogFrame::kMargin;
constexpr int kManagerRowHeight = 28;
constexpr int kManagerLabelWidth = 120;
constexpr int kManagerButtonWidth = 100;
// Counted in bytes of the UTF-8 name and applied to the last folder of the path alone, so a deep
// path of short folders passes. A longer one can be chosen and listed, but pushExport refuses to
// write there.
constexpr std::size_t kLongestFolderName = 215;
constexpr const char* kExtension = ".prf";

// "/a/Profile" gives "Profile", a path without a slash comes back whole, and one ending in a slash
// gives an empty string. Callers therefore strip the trailing slash first.
std::string lastComponent(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name that would leave the folder or that the file system shows oddly.
bool refusedName(const std::string& name) {
    return name.empty() || std::any_of(name.begin(), name.end(), [](char c) {
               // Where char is signed, the bytes of a multibyte UTF-8 character are negative and
               // would pass the "< 0x20" test as control characters. The cast keeps them at 0x80
               // and above, so accented names are accepted.
               const auto byte = static_cast<unsigned char>(c);
               return c == ':' || c == '/' || byte < 0x20 || byte == 0x7F;
           });
}

}  // namespace

// The frame is made in the initializer list because buildLayout takes the background, close button
// and title from it.
DialogProfileManager::DialogProfileManager()
    : ThemedDialog(QSize(kManagerWidth, kManagerHeight)),
      frame_(std::make_unique<DialogFrame>(window(), QSize(kManagerWidth, kManagerHeight),
                                           QString(), QString())) {
    std::string folder = AppParam::userProfileFilePath;
    // The stored path ends in a slash, which is dropped here because setFolder and pathOf add
    // their own: "/a/Profile/" becomes "/a/Profile". A path of a single character ends up empty
    // and falls back to the default folder, just like an unset one.
    if (!folder.empty()) {
        folder.pop_back();
    }
    if (folder.empty()) {
        folder = platform::Folders::documents() + "/Danovik/KALVERO_Software/Profile";
    }
    // A failure to create the folder does not stop the dialog. The list then stays empty if the
    // folder cannot be written, and pushExport reports the problem when the user tries to save.
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    buildLayout();
    setFolder(folder);
    InitDefaluOrOverwiteItem();
}

// Defined here, where DialogFrame is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
DialogProfileManager::~DialogProfileManager() = default;

void DialogProfileManager::buildLayout() {
    baseView = frame_->baseView;
    closeButton = frame_->closeButton;
    titleLabel = frame_->titleLabel;
    titleLabel->setText(Theme::localized("ProfilemngrProfileManager"));
    // The dialog has its own action buttons and ends through the close button, so the frame's OK
    // and Cancel are not shown.
    frame_->okButton->hide();
    frame_->cancelButton->hide();
    const auto button = [this](const char* key, const QRect& place) {
        auto* made = platform::makeChild<ZTButton>(baseView);
        made->setGeometry(place);
        made->setText(Theme::localized(key));
        made->backgroundColor = AppParam::OKButtonColor;
        made->highlightColor = AppParam::OKButtonHighlightColor;
        made->isDarkMode = Theme::isDark();
        // Without focus on click, the buttons leave the keyboard focus in the export name field.
        made->setFocusPolicy(Qt::NoFocus);
        return made;
    };
    const auto field = [this](const QRect& place) {
        auto* made = platform::makeChild<ZTTextField>(baseView);
        made->setGeometry(place);
        return made;
    };
    const int fieldLeft = kManagerMargin + kManagerLabelWidth;
    // What is left between the label and the button column, less a gap of 10: with a margin of m
    // this is 520 - m - (m + 120) - 100 - 10, or 290 - 2m.
    const int fieldWidth = kManagerWidth - kManagerMargin - fieldLeft - kManagerButtonWidth - 10;
    const int buttonLeft = kManagerWidth - kManagerMargin - kManagerButtonWidth;
    folderLabel =
        frame_->makeLabel(QRect(kManagerMargin, 60, kManagerLabelWidth, kManagerRowHeight), 13);
    folderLabel->setText(Theme::localized("ProfilemngrFolderProfile"));
    folderName = field(QRect(fieldLeft, 60, fieldWidth, kManagerRowHeight));
    folderButton =
        button("ProfilemngrFolder", QRect(buttonLeft, 60, kManagerButtonWidth, kManagerRowHeight));
    exportLabel =
        frame_->makeLabel(QRect(kManagerMargin, 100, kManagerLabelWidth, kManagerRowHeight), 13);
    exportLabel->setText(Theme::localized("ProfilemngrExportProfile"));
    exportName = field(QRect(fieldLeft, 100, fieldWidth, kManagerRowHeight));
    exportName->setEditable(true);
    exportName->setSelectable(true);
    exportName->maxChar = 32;
    exportName->checkMultibyte = false;
    exportName->enterImpossible = true;
    exportButton =
        button("ProfilemngrExport", QRect(buttonLeft, 100, kManagerButtonWidth, kManagerRowHeight));
    separateHorizontal = platform::makeChild<QFrame>(baseView);
    separateHorizontal->setGeometry(kManagerMargin, 146, kManagerWidth - 2 * kManagerMargin, 1);
    separateHorizontal->setStyleSheet(Theme::isDark() ? "background: white" : "background: black");
    listboxFileListLabel =
        frame_->makeLabel(QRect(kManagerMargin, 160, kManagerLabelWidth * 2, 22), 13);
    listboxFileListLabel->setText(Theme::localized("ProfilemngrProfileList"));
    listboxFileList = platform::makeChild<ZTTableView>(baseView);
    listboxFileList->setGeometry(kManagerMargin, 186, kManagerWidth - 2 * kManagerMargin, 260);
    model_ = platform::makeChild<QStandardItemModel>(listboxFileList);
    model_->setColumnCount(1);
    listboxFileList->setModel(model_);
    listboxFileList->horizontalHeader()->hide();
    listboxFileList->verticalHeader()->hide();
    listboxFileList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Together with whole-row selection this leaves at most one selected row, which selectedRow
    // relies on when it takes the first.
    listboxFileList->setSelectionMode(QAbstractItemView::SingleSelection);
    listboxFileList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listboxFileList->isDarkMode = Theme::isDark();
    // Has to follow setModel, which gives the view a new selection model; a connection made
    // earlier would not see the changes of this one.
    QObject::connect(listboxFileList->selectionModel(), &QItemSelectionModel::selectionChanged,
                     this, [this] { selectionChanged(); });
    const int buttonTop = kManagerHeight - kManagerMargin - DialogFrame::kButtonHeight;
    deleteButton = button("ProfilemngrDelete",
                          QRect(kManagerWidth - kManagerMargin - 2 * kManagerButtonWidth - 12,
                                buttonTop, kManagerButtonWidth, DialogFrame::kButtonHeight));
    importButton = button("ProfilemngrImport",
                          QRect(kManagerWidth - kManagerMargin - kManagerButtonWidth, buttonTop,
                                kManagerButtonWidth, DialogFrame::kButtonHeight));
    QObject::connect(folderButton, &QAbstractButton::clicked, this,
                     [this] { selectFolderButton(); });
    QObject::connect(exportButton, &QAbstractButton::clicked, this, [this] { pushExport(); });
    QObject::connect(deleteButton, &QAbstractButton::clicked, this, [this] { pushDelete(); });
    QObject::connect(importButton, &QAbstractButton::clicked, this, [this] { pushImport(); });
    QObject::connect(closeButton, &QAbstractButton::clicked, this, [this] { pushClose(); });
    setKeyButtons(nullptr, closeButton);
}

// Expects a path without a trailing slash. The path, the length flag and the displayed text change
// together here, so a folder change should go through this method; the list and the stored setting
// are left to the caller.
void DialogProfileManager::setFolder(const std::string& folder) {
    currentProfilePath_ = folder;
    folderNameTooLong_ = lastComponent(folder).size() > kLongestFolderName;
    folderName->setStringValue(QString::fromStdString(folder + "/"));
}

std::string DialogProfileManager::pathOf(const std::string& name) const {
    return currentProfilePath_ + "/" + name + kExtension;
}

// The extension test is case-sensitive, so "A.PRF" is not listed. The cheap tests come first, so
// the archive is examined only for regular files with the right extension. The error argument
// makes an unreadable path count as false instead of throwing.
bool DialogProfileManager::qualifies(const std::string& path, const std::string& type) const {
    std::error_code error;
    return fs::path(path).extension() == kExtension && fs::is_regular_file(path, error) &&
           UserProfile::contains(path, type);
}

void DialogProfileManager::UpdateListboxWithFileList() {
    std::vector<std::string> paths;
    // A folder that cannot be written shows an empty list, even if it holds profiles.
    if (AppUtil::isEnableFoldrWrite(currentProfilePath_)) {
        const std::string type = AppParam::device()->profileExt();
        for (const std::string& path : AppUtil::getFiles(currentProfilePath_)) {
            if (qualifies(path, type)) {
                paths.push_back(path);
            }
        }
        // By code point of the composed forms, whatever the locale.
        std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
            return QString::fromStdString(a).normalized(QString::NormalizationForm_C) <
                   QString::fromStdString(b).normalized(QString::NormalizationForm_C);
        });
    }
    filePathList_ = paths;
    // Names and model rows are emptied and refilled in the same order, since a row number is used
    // directly as an index into fileNameList_.
    fileNameList_.clear();
    model_->setRowCount(0);
    const QFontMetrics metrics(platform::UiFont::system(13));
    const QColor colour =
        Theme::color(AppParam::ButtonEnableTitleColorLight, AppParam::ButtonEnableTitleColorDark);
    int widest = 0;
    for (const std::string& path : paths) {
        const std::string name = fs::path(path).stem().string();
        fileNameList_.push_back(name);
        auto item = std::make_unique<QStandardItem>(QString::fromStdString(name));
        item->setForeground(colour);
        // The model takes ownership of the item, hence the release.
        model_->appendRow(item.release());
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(name)));
    }
    // The column fills the list at least, less 2 pixels, and grows for long names: a widest name
    // of 600 pixels gives 605, so it is not cut off.
    listboxFileList->setColumnWidth(0, std::max(widest + 5, listboxFileList->width() - 2));
    // The remembered row belongs to the old list; kept, it could bring back a different profile on
    // the next click beside the rows.
    indexSet_.clear();
    Update_ProfileSelectStatus();
}

// Finds the lowest free number on disk, not in the list, so files hidden from the list are not
// proposed either. With Q3KB0000 and Q3KB0002 present it returns Q3KB0001. The prefix is the first
// four characters of the model number, or "Q3KB" when there is no keyboard, no profile path or a
// shorter number.
std::string DialogProfileManager::CreateNextFileName() const {
    std::string prefix = "Q3KB";
    const auto keyboard = DialogKeys::keyboard();
    if (keyboard && !keyboard->profilePath.empty()) {
        const std::string model = keyboard->modelNumber().value_or("");
        if (model.size() >= 4) {
            prefix = model.substr(0, 4);
        }
    }
    for (int n = 0;; ++n) {
        char digits[16];
        // Four digits are a minimum: after 9999 comes 10000, and the buffer holds the longest int.
        std::snprintf(digits, sizeof digits, "%04d", n);
        std::error_code error;
        // An error while looking counts as "does not exist", which ends the loop with that name
        // instead of searching on forever.
        if (!fs::exists(pathOf(prefix + digits), error)) {
            return prefix + digits;
        }
    }
}

void DialogProfileManager::focusExportName() {
    exportName->setFocus();
    exportName->setCursorPosition(static_cast<int>(exportName->text().size()));
}

// Runs at start and after each successful export, so the field then offers the next free name and
// not the one just saved.
void DialogProfileManager::InitDefaluOrOverwiteItem() {
    UpdateListboxWithFileList();
    exportName->setStringValue(QString::fromStdString(CreateNextFileName()));
    focusExportName();
}

int DialogProfileManager::selectedRow() const {
    const auto rows = listboxFileList->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

// Replaces the selection and fires selectionChanged, so the export name and the buttons follow as
// they do after a click.
void DialogProfileManager::selectRow(int row) {
    listboxFileList->selectionModel()->setCurrentIndex(
        model_->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DialogProfileManager::selectionChanged() {
    // Set while selectRow below puts a row back, which fires this handler again; the outer call
    // finishes the update.
    if (restoringSelection_) {
        return;
    }
    int row = selectedRow();
    if (row >= 0) {
        // Remembered so that a click beside the rows can restore it: with row 2 selected, such a
        // click reports no row, and row 2 is selected again.
        indexSet_ = {row};
    } else if (!indexSet_.empty() && indexSet_.front() < model_->rowCount()) {
        // A click beside the rows keeps the last selection.
        restoringSelection_ = true;
        selectRow(indexSet_.front());
        restoringSelection_ = false;
        row = indexSet_.front();
    }
    // With nothing selected or remembered, the first profile's name goes into the export field,
    // but its row is not selected, so Delete and Import stay disabled.
    if (row < 0 && !fileNameList_.empty()) {
        row = 0;
    }
    UpdateListboxSelectItem(row);
}

// An index outside the list, including the -1 of selectedRow, proposes the next free name instead
// of a profile's name.
void DialogProfileManager::UpdateListboxSelectItem(int selectedIndex) {
    if (selectedIndex >= 0 && static_cast<std::size_t>(selectedIndex) < fileNameList_.size()) {
        exportName->setStringValue(QString::fromStdString(fileNameList_[selectedIndex]));
    } else {
        exportName->setStringValue(QString::fromStdString(CreateNextFileName()));
    }
    Update_ProfileSelectStatus();
}

void DialogProfileManager::Update_ProfileSelectStatus() {
    const bool selected = !fileNameList_.empty() && selectedRow() != -1;
    deleteButton->setEnabled(selected);
    importButton->setEnabled(selected);
}

// A chooseFolder function, when set, takes the place of the system's folder dialog. Cancelling
// either one leaves the folder, the list and the stored setting as they were.
void DialogProfileManager::selectFolderButton() {
    std::optional<std::string> chosen;
    if (chooseFolder) {
        chosen = chooseFolder(currentProfilePath_);
    } else {
        const QString folder = QFileDialog::getExistingDirectory(
            window(), QString(), QString::fromStdString(currentProfilePath_),
            QFileDialog::ShowDirsOnly);
        if (!folder.isEmpty()) {
            chosen = folder.toStdString();
        }
    }
    if (!chosen) {
        return;
    }
    std::string folder = *chosen;
    // Reduces "/a/b//" to "/a/b"; the size test keeps a lone "/" from becoming empty.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    setFolder(folder);
    folderName->setCursorPosition(static_cast<int>(folderName->text().size()));
    AppParam::userProfileFilePath = folder + "/";
    UpdateListboxWithFileList();
    // The free number depends on the folder, so the name is worked out again for the new one.
    exportName->setStringValue(QString::fromStdString(CreateNextFileName()));
}

void DialogProfileManager::pushExport() {
    const auto keyboard = DialogKeys::keyboard();
    if (!keyboard) {
        return;
    }
    const std::string name = exportName->text().trimmed().toStdString();
    // The trimmed name goes back into the field, so the user sees the name that is really used.
    exportName->setStringValue(QString::fromStdString(name));
    if (AppParam::userProfileFilePath.empty()) {
        // The "Profile" folder itself becomes the stored folder.
        const std::string folder =
            platform::Folders::documents() + "/Danovik/KALVERO_Software/Profile";
        std::error_code ignored;
        fs::create_directories(folder, ignored);
        AppParam::userProfileFilePath = folder + "/";
    }
    // Checked after the default folder has been created above, as a missing folder could not be
    // written.
    if (!AppUtil::isEnableFoldrWrite(currentProfilePath_ + "/") || folderNameTooLong_) {
        AppUtil::messageBox("FailedToSaveProfile", "OK", "");
        return;
    }
    if (refusedName(name)) {
        AppUtil::messageBox("ProfilemngrFailedToSaveTheProfile", "OK", "");
        focusExportName();
        return;
    }
    const std::string path = pathOf(name);
    const std::string type = keyboard->profileExt();
    // Asks only if the file already holds a member for this keyboard's type; a file holding just
    // other types is written without a question. An answer of 0 gives up, while pushDelete goes on
    // only with 1.
    if (UserProfile::contains(path, type)) {
        if (AppUtil::messageBox("ProfilemngrTheProfileReplaceIt", "OK", "Cancel") == 0) {
            return;
        }
        focusExportName();
    }
    if (UserProfile::Write(path, type, *keyboard, "") != AppError::NoError) {
        AppUtil::messageBox("ProfilemngrFailedToSaveTheProfile", "OK", "");
        return;
    }
    InitDefaluOrOverwiteItem();
}

// Reading the file and applying it are separate steps: a file that cannot be read never reaches
// the keyboard, and polling is stopped only for the second step. Both failures end in the same
// message, and neither marks the settings as changed.
void DialogProfileManager::pushImport() {
    const int row = selectedRow();
    const auto keyboard = DialogKeys::keyboard();
    if (row < 0 || fileNameList_.empty() || !keyboard) {
        return;
    }
    UserProfileFile profile;
    AppError result =
        UserProfile::Read(pathOf(fileNameList_[row]), keyboard->profileExt(), profile);
    if (result == AppError::NoError) {
        static const std::map<ProfileEntry, bool> profileLoad = {{ProfileEntry::Apc, true},
                                                                 {ProfileEntry::KeyLock, true}};
        // The main window keeps polling while this dialog is up: its reads
        // must not run among the profile's writes, nor beside the panels
        // reading the keyboard again.
        q3::keyboardWrites::withPollingStopped([&] {
            // The lambda writes to the outer result, which is tested right after the call, so it
            // has to have run by the time withPollingStopped returns. The panels are refreshed
            // only after a successful apply.
            result = UserProfile::Apply(*keyboard, profile, profileLoad);
            if (result == AppError::NoError && initControlPanel) {
                initControlPanel();
            }
        });
    }
    if (result != AppError::NoError) {
        AppUtil::messageBox("ProfilemngrFailedToLoadTheProfile", "OK", "");
        return;
    }
    DialogKeys::markSettingsChanged();
    DialogKeys::tellDeviceName(nowDeviceName, nowHardNumber);
}

// Does nothing without a connected keyboard, although only a file is removed.
void DialogProfileManager::pushDelete() {
    if (!DialogKeys::keyboard()) {
        return;
    }
    const int row = selectedRow();
    if (row >= 0 && !fileNameList_.empty()) {
        const std::string name = fileNameList_[row];
        // The name goes in as text: the translation is never a format.
        const QString question = Theme::localized("ProfilemngrYouWantToDelete")
                                     .replace("%@", QString::fromStdString(name));
        if (AppUtil::messageBox(question.toStdString(), "OK", "Cancel") == 1) {
            const std::string path = pathOf(name);
            // qualifies follows links, so a link to a profile is listed, but symlink_status looks
            // at the link itself and the deletion is refused. A file that has vanished meanwhile
            // takes the same branch, and the refreshed list no longer shows it.
            std::error_code error;
            // Only a regular file goes; a folder or link of that name stays.
            if (!fs::is_regular_file(fs::symlink_status(path, error)) ||
                AppUtil::fileDelete(path) != AppError::NoError) {
                AppUtil::messageBox("FailedToAccessFile", "OK", "");
                UpdateListboxWithFileList();
                UpdateListboxSelectItem(selectedRow());
                return;
            }
            UpdateListboxWithFileList();
            // The rebuilt list has no selection, so this proposes the next free name, which can be
            // the number just deleted.
            UpdateListboxSelectItem(selectedRow());
            exportName->setFocus();
        }
    }
    Update_ProfileSelectStatus();
}

void DialogProfileManager::pushClose() {
    endModal(0);
}

}  // namespace kalvero
