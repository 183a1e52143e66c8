#pragma once

#include <string>

#include "CommonSource/ImageSelect/DialogImageSelect.h"
#include "platform/core/Geometry.h"

class QWidget;

namespace kalvero {

// One user picture a settings dialog edits: the PNG in the shared folder that
// the windows draw, the copy of it taken when the dialog opens so that Cancel
// can put it back, and its source path and crop in the parameter store. The
// hub's user picture and KALVERO Q3 Software's background and panel pictures
// follow the same rules; a failed file step is skipped and the next one runs.
class SettingsPicture {
  public:
    // What an edit ended with.
    enum class Edit {
        Unchanged,  // the picture dialog did not run or was cancelled
        Saved,      // a new picture was written and reads back
        Chosen,     // a picture was chosen, but the file could not be written or read
        Removed,    // the picture was taken away
    };

    // `fileName` in the shared folder; `sourcePath` and `crop` are the
    // parameter store's members for this picture.
    SettingsPicture(std::string fileName, std::string& sourcePath, platform::Rect& crop);

    // The picture and its copy; empty without a shared folder.
    std::string path() const;
    std::string backupPath() const;
    bool exists() const;

    // At opening: notes the source path and crop and replaces an old copy by
    // a copy of the picture. True when the picture exists.
    bool backUp();
    // Cancel: the picture as it was at opening (one made since is removed),
    // its source path and crop too.
    void restore();
    // OK: the copy goes, and the picture too when no source path is set.
    void commit();

    // Runs the picture dialog over `parent` (centred, 80 points below its
    // top) with `blur` as the blur to start from, and stores what it
    // confirmed; `blur` then holds the dialog's blur.
    Edit edit(QWidget& parent, double aspectX, double aspectY, bool supportBlur,
              const DialogImageSelect::Variant& variant, double& blur);

  private:
    Edit take(const DialogImageSelect& dialog);

    std::string fileName_;
    std::string& sourcePath_;
    platform::Rect& crop_;
    std::string openedPath_;
    platform::Rect openedCrop_;
};

}  // namespace kalvero
