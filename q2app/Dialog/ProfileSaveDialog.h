#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "q2app/Dialog/Q2Dialog.h"
#include "q2app/Utility/Q2Enums.h"

class QPlainTextEdit;
class QTableView;

namespace kalvero::q2 {

class ProfileTable;
class ZTCheckBox;

// Stores the connected device's settings as a user profile: under a new name
// with a comment (new mode), or into a listed profile, replacing the device's
// member (overwrite mode, the check box). The keyboard and mouse dialogs
// differ only in their file extension and how they test, read and write a
// profile, which they give here.
class ProfileSaveDialog : public Q2Dialog {
  public:
    ~ProfileSaveDialog() override;

    // Children of window(), valid while the window exists.
    QLabel* profileNameLabel = nullptr;
    QLineEdit* profileName = nullptr;
    QLabel* textFileCommentLabel = nullptr;
    QLabel* listboxFileListLabel = nullptr;
    QTableView* listboxFileList = nullptr;
    // The comment editor.
    QPlainTextEdit* scrollView = nullptr;
    ZTCheckBox* checkOverWiteButton = nullptr;

    std::vector<std::string> filePathList;
    std::vector<std::string> fileNameList;
    std::vector<std::string> tableArray;

    void pushOK();
    void pushCancel();
    void checkOverWrite_Checked();

    void InitDefaluOrOverwiteItem();
    void UpdateListboxWithFileList();
    void UpdateListboxSelectItem(int selectedIndex);

    // The selected row, or -1.
    int selectedRow() const;
    void selectRow(int row);
    bool isOverwriteMode() const;

  protected:
    ProfileSaveDialog();
    // Builds what depends on the device kind; called by the subclass's
    // constructor once its own parts exist.
    void finishInit();

    // ".prf" or ".mprf".
    virtual std::string extension() const = 0;
    // Whether the archive at the path holds the connected model's member.
    virtual bool containsProfile(const std::string& filePath) const = 0;
    // The comment of the connected model's member.
    virtual AppError readComment(const std::string& filePath, std::string& comment) const = 0;
    virtual AppError writeProfile(const std::string& filePath,
                                  const std::string& encodedComment) const = 0;
    // The name proposed in new mode; empty when none is free.
    virtual std::string defaultName() const = 0;

    // The first of prefix + "%04d" of 0, 1, 2… with no file in the user
    // folder; empty when none up to a bound is free.
    std::string firstFreeName(const std::string& namePrefix) const;

  private:
    void buildLayout();
    void tableViewSelectionDidChange(int row);
    void commentChanged();
    void focusName();
    void refuse(const std::string& messageKey, bool focusName);

    std::unique_ptr<ProfileTable> table_;
    QString acceptedComment_;
};

}  // namespace kalvero::q2
