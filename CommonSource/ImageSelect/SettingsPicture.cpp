/*
 * Carries one settings picture through a dialog session: backUp() notes the source path and crop
 * and copies the file aside, edit() changes them through the picture dialog, and restore() or
 * commit() ends the session. restore() relies on an earlier backUp(), since it deletes the picture
 * and writes back the values noted then. sourcePath_ and crop_ refer to the caller's storage, so
 * an edit shows there at once and that storage must outlive this object.
 */
#include "CommonSource/ImageSelect/SettingsPicture.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "CommonSource/ImageSelect/EditImageView.h"
#include "CommonSource/ImageSelect/ImageCropCanvas.h"
#include "platform/core/Folders.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Placement.h"
#include "platform/ui/QtGeometry.h"

namespace kalvero {

namespace fs = std::filesystem;

namespace {

constexpr double kBelowParentTop = 80;
constexpr const char* kBackupSuffix = ".temp.png";

// The error_code overload reports a failure instead of throwing, and a file that is already gone
// is no error.
void removeQuietly(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

}  // namespace

SettingsPicture::SettingsPicture(std::string fileName, std::string& sourcePath,
                                 platform::Rect& crop)
    : fileName_(std::move(fileName)), sourcePath_(sourcePath), crop_(crop) {}

std::string SettingsPicture::path() const {
    const auto folder = platform::Folders::sharedFolder();
    return folder ? *folder + "/" + fileName_ : std::string();
}

// The copy sits beside the picture with its extension replaced: user.png gives user.temp.png.
std::string SettingsPicture::backupPath() const {
    const std::string picture = path();
    if (picture.empty()) {
        return picture;
    }
    return fs::path(picture).replace_extension().string() + kBackupSuffix;
}

bool SettingsPicture::exists() const {
    return fileExists(path());
}

bool SettingsPicture::backUp() {
    openedPath_ = sourcePath_;
    openedCrop_ = crop_;
    const std::string picture = path();
    if (picture.empty()) {
        return false;
    }
    // Removed even when there is no picture to copy; otherwise restore() would bring back a copy
    // from an earlier session.
    removeQuietly(backupPath());
    if (!fileExists(picture)) {
        return false;
    }
    std::error_code ec;
    fs::copy_file(picture, backupPath(), fs::copy_options::overwrite_existing, ec);
    return true;
}

void SettingsPicture::restore() {
    const std::string picture = path();
    if (picture.empty()) {
        return;
    }
    // Comes before the check for a copy, so a picture first made during the session disappears on
    // restore.
    removeQuietly(picture);
    if (fileExists(backupPath())) {
        std::error_code ec;
        fs::rename(backupPath(), picture, ec);
    }
    sourcePath_ = openedPath_;
    crop_ = openedCrop_;
}

void SettingsPicture::commit() {
    const std::string picture = path();
    if (picture.empty()) {
        return;
    }
    removeQuietly(backupPath());
    if (sourcePath_.empty()) {
        removeQuietly(picture);
    }
}

SettingsPicture::Edit SettingsPicture::edit(QWidget& parent, double aspectX, double aspectY,
                                            bool supportBlur,
                                            const DialogImageSelect::Variant& variant,
                                            double& blur) {
    const std::string picture = path();
    if (picture.empty()) {
        return Edit::Unchanged;
    }
    std::error_code ec;
    fs::create_directories(fs::path(picture).parent_path(), ec);
    const bool pictureExists = fileExists(picture);

    DialogImageSelect dialog(aspectX, aspectY, supportBlur, variant);
    const QRectF over = platform::Placement::frame(parent);
    const QRectF own = platform::Placement::frame(*dialog.window());
    // y grows upwards here. A parent at y = 200 with height 700 and a dialog 400 high give 420, so
    // the dialog's top is at 820, which is 80 below the parent's top at 900.
    dialog.initPosition = QPointF(over.x() + over.width() * 0.5 - own.width() * 0.5,
                                  over.y() + over.height() - own.height() - kBelowParentTop);
    if (dialog.SelectImage(&parent, sourcePath_, platform::toQRectF(crop_), pictureExists, blur) !=
        AppError::NoError) {
        return Edit::Unchanged;
    }
    // The dialog's fields are read before its window goes with its children.
    const int result = dialog.runModal();
    Edit edit = Edit::Unchanged;
    // Any result other than 1 leaves the picture, its crop and blur untouched.
    if (result == 1) {
        edit = take(dialog);
        blur = dialog.blur;
    }
    dialog.closeWindow();
    return edit;
}

SettingsPicture::Edit SettingsPicture::take(const DialogImageSelect& dialog) {
    const std::string picture = path();
    const std::string chosen =
        dialog.imageCanvas->image() && dialog.accessPath ? *dialog.accessPath : std::string();
    if (chosen.empty()) {
        crop_ = platform::Rect();
        removeQuietly(picture);
        return Edit::Removed;
    }
    sourcePath_ = chosen;
    crop_ = platform::fromQRectF(dialog.cropCanvas->imageCrop);
    if (dialog.SaveClipImage(picture) != AppError::NoError) {
        // The source path keeps the new choice although no clipped file was written; only the crop
        // is dropped.
        crop_ = platform::Rect();
        return Edit::Chosen;
    }
    // Decodes the written file again, so Saved means that it can be read and not merely that the
    // write reported success.
    return platform::ImageLibrary::readPicture(picture) ? Edit::Saved : Edit::Chosen;
}

}  // namespace kalvero
