/*
 * Sets up a QFileDialog from a request, blocks in exec() and returns the answer with the first
 * selected path. During that call, close() reaches the dialog through dialog_ and makes the result
 * unconfirmed, with its path left as constructed.
 */
#include "platform/ui/QtFilePanel.h"

#include <QFileDialog>
#include <QFileInfo>
#include <memory>

namespace kalvero::platform {
namespace {

QFileDialog::FileMode modeOf(FilePanel::Kind kind) {
    switch (kind) {
        case FilePanel::Kind::OpenFolder:
            return QFileDialog::Directory;
        case FilePanel::Kind::Save:
            return QFileDialog::AnyFile;
        case FilePanel::Kind::OpenFile:
            break;
    }
    // OpenFile leaves the switch to end here, as does a value outside the listed kinds.
    return QFileDialog::ExistingFile;
}

}  // namespace

FilePanel::Result QtFilePanel::run(QWidget* parent, const Request& request) {
    // Owned here for the length of the run; the pointer sees it go.
    const auto dialog = std::make_unique<QFileDialog>(parent, request.title);
    dialog_ = dialog.get();
    dialog->setFileMode(modeOf(request.kind));
    dialog->setAcceptMode(request.kind == Kind::Save ? QFileDialog::AcceptSave
                                                     : QFileDialog::AcceptOpen);
    if (request.kind == Kind::OpenFolder) {
        dialog->setOption(QFileDialog::ShowDirsOnly);
    }
    if (!request.nameFilters.isEmpty()) {
        dialog->setNameFilters(request.nameFilters);
    }
    const QFileInfo start(request.directory);
    if (start.isDir() || request.directory.isEmpty()) {
        dialog->setDirectory(request.directory);
    } else {
        dialog->setDirectory(start.absolutePath());
        dialog->selectFile(start.fileName());
    }
    if (!request.defaultSuffix.isEmpty()) {
        dialog->setDefaultSuffix(request.defaultSuffix);
    }
    // Comes after the block above, so an explicit file name takes over from one found in the
    // directory.
    if (!request.fileName.isEmpty()) {
        dialog->selectFile(request.fileName);
    }
    dialog->setWindowModality(Qt::ApplicationModal);
    Result result;
    result.confirmed = dialog->exec() == QDialog::Accepted;
    // constFirst() needs a non-empty list, hence the second test.
    if (result.confirmed && !dialog->selectedFiles().isEmpty()) {
        result.path = dialog->selectedFiles().constFirst();
    }
    dialog_.clear();
    return result;
}

bool QtFilePanel::isVisible() const {
    return dialog_ && dialog_->isVisible();
}

void QtFilePanel::close() {
    if (dialog_) {
        dialog_->reject();
    }
}

}  // namespace kalvero::platform
