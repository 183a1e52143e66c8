/*
 * Runs a modal dialog that lists profiles, shows the selected one's comment and sends it to the
 * device on OK. A derived class makes its part boxes in its constructor and then calls finishInit,
 * which fills the list; from there, selection changes and box clicks lead to UpdateControlStatus,
 * which decides whether OK is enabled. The row number links the table to filePathList, and a box's
 * position in partBoxes_ links it to the derived class's remembered choices.
 */
#include "q2app/Dialog/ProfileLoadDialog.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <algorithm>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Theme.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Controls/ZTCheckBox.h"
#include "q2app/Dialog/ProfileFileList.h"
#include "q2app/Dialog/ProfileTable.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {
namespace {

constexpr int kLoadWidth = 520;
constexpr int kLoadHeight = 450;
constexpr int kLoadCaptionHeight = 20;
constexpr int kListHeight = 150;
constexpr int kCommentHeight = 70;

}  // namespace

ProfileLoadDialog::ProfileLoadDialog()
    : Q2Dialog(QSize(kLoadWidth, kLoadHeight), "LoadTheProfile") {
    buildLayout();
}

// Defined here, where ProfileTable is a complete type, as deleting table_ requires.
ProfileLoadDialog::~ProfileLoadDialog() = default;

void ProfileLoadDialog::buildLayout() {
    const int width = kLoadWidth - 2 * kMargin;
    int y = kMargin + kTitleHeight + 8;
    listboxFileListLabel = makeLabel(QRect(kMargin, y, width, kLoadCaptionHeight),
                                     Theme::localized("DialogProfileList"));
    y += kLoadCaptionHeight + 2;
    // The table must exist before the connections below, which use its view.
    table_ = std::make_unique<ProfileTable>(baseView, QRect(kMargin, y, width, kListHeight),
                                            [this](int) { listboxFileList_SelectionChanged(); });
    listboxFileList = table_->view;
    y += kListHeight + 10;

    textFileCommentLabel = makeLabel(QRect(kMargin, y, width, kLoadCaptionHeight),
                                     Theme::localized("DialogProfileComment"));
    y += kLoadCaptionHeight + 2;
    scrollView = makeTextView(QRect(kMargin, y, width, kCommentHeight));
    scrollView->setReadOnly(true);

    QObject::connect(okButton, &QAbstractButton::clicked, this, [this] { pushOK(); });
    QObject::connect(cancelButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    QObject::connect(listboxFileList, &QAbstractItemView::doubleClicked, this,
                     [this](const QModelIndex& index) {
                         listboxFileList_MouseDoubleClick(index.isValid() ? index.row() : -1);
                     });
}

// Repeats the steps of buildLayout, so both must change together: 8 + 2 * 22 + 150 + 10 + 70 + 12
// = 294 below the margin and title.
int ProfileLoadDialog::partsTop() const {
    return kMargin + kTitleHeight + 8 + 2 * (kLoadCaptionHeight + 2) + kListHeight + 10 +
           kCommentHeight + 12;
}

ZTCheckBox* ProfileLoadDialog::makePartBox(const QRect& frame, const std::string& captionKey,
                                           bool on) {
    auto* box = platform::makeChild<ZTCheckBox>(baseView);
    box->setText(Theme::localized(captionKey));
    box->setFont(platform::UiFont::system(13));
    box->setGeometry(frame);
    box->setChecked(on);
    box->backgroundColor = platform::Color::grey(26, 0);
    // The clicked signal comes from the user's clicks and not from setChecked, so setting the
    // opening state does not count as a choice.
    QObject::connect(box, &QAbstractButton::clicked, this, [this, box] { checkBox_Chaned(box); });
    // The position given here is the index that rememberPart receives later.
    partBoxes_.push_back(box);
    return box;
}

// Kept out of the constructor because extension, containsProfile and the other overrides cannot be
// reached while the base is still being built.
void ProfileLoadDialog::finishInit() {
    UpdateControlStatus();
    UpdateListbox();
}

void ProfileLoadDialog::UpdateListbox() {
    const ProfileFileList list = ProfileFileList::build(
        AppParam::userProfileFilePath, ProfileFileList::resourceFolder(), extension(),
        [this](const std::string& path) { return containsProfile(path); });
    // Replaced before the table is filled, because a selection change looks up filePathList by
    // row.
    filePathList = list.filePathList;
    fileNameList = list.fileNameList;
    tableArray = fileNameList;

    table_->fill(tableArray);
}

int ProfileLoadDialog::selectedRow() const {
    return table_->selectedRow();
}

void ProfileLoadDialog::selectRow(int row) {
    table_->selectRow(row);
}

void ProfileLoadDialog::listboxFileList_SelectionChanged() {
    const int row = selectedRow();
    std::string comment;
    // Without a selection the row is negative and no file is read; the comment then stays empty,
    // as it does after a failed read.
    if (row >= 0 &&
        readComment(filePathList[static_cast<std::size_t>(row)], comment) != AppError::NoError) {
        comment.clear();
    }
    scrollView->setPlainText(QString::fromStdString(comment));
    UpdateControlStatus();
}

void ProfileLoadDialog::UpdateControlStatus() {
    // With no box ticked there would be nothing to send, so OK stays disabled even when a file is
    // selected.
    const bool anyPart = std::any_of(partBoxes_.begin(), partBoxes_.end(),
                                     [](const ZTCheckBox* box) { return box->isChecked(); });
    okButton->setEnabled(selectedRow() >= 0 && anyPart);
}

void ProfileLoadDialog::checkBox_Chaned(ZTCheckBox* sender) {
    const auto found = std::find(partBoxes_.begin(), partBoxes_.end(), sender);
    if (found != partBoxes_.end()) {
        // Each click is remembered at once, so a later OK applies the boxes as they stand.
        rememberPart(static_cast<std::size_t>(found - partBoxes_.begin()), sender->isChecked());
    }
    UpdateControlStatus();
}

void ProfileLoadDialog::pushOK() {
    const int row = selectedRow();
    if (row < 0) {
        return;
    }
    // On failure the dialog stays open, so that another profile can be tried, and the settings are
    // not marked changed.
    if (applyProfile(filePathList[static_cast<std::size_t>(row)]) != AppError::NoError) {
        showMessage("FailedToLoadProfile");
        return;
    }
    // Set before the controller is told, so that it finds the new state; the controller may be
    // null.
    AppParam::keyboardSettingsChanged = true;
    if (IMainController* controller = AppParam::mainController) {
        controller->updateKeyboardSettingsChanged();
    }
    endModal(1);
}

void ProfileLoadDialog::listboxFileList_MouseDoubleClick(int clickedRow) {
    // The enabled state is checked here because pushOK tests only the row: a double-click with no
    // part ticked must do nothing. A click outside the rows arrives as -1.
    if (!okButton->isEnabled() || clickedRow == -1) {
        return;
    }
    pushOK();
}

// Cancelling sends nothing to the device but still keeps the ticks for the next opening.
void ProfileLoadDialog::pushCancel() {
    for (std::size_t i = 0; i < partBoxes_.size(); ++i) {
        rememberPart(i, partBoxes_[i]->isChecked());
    }
    endModal(0);
}

}  // namespace kalvero::q2
