#pragma once

#include <QRect>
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

// Sends chosen parts of a listed user profile to the connected device. The
// keyboard and mouse dialogs differ in their file extension, their parts
// (check boxes whose choices outlive the dialog) and how they read and apply
// a profile, which they give here.
class ProfileLoadDialog : public Q2Dialog {
  public:
    ~ProfileLoadDialog() override;

    // Children of window(), valid while the window exists.
    QLabel* listboxFileListLabel = nullptr;
    QTableView* listboxFileList = nullptr;
    QLabel* textFileCommentLabel = nullptr;
    // The comment view, read only.
    QPlainTextEdit* scrollView = nullptr;

    std::vector<std::string> filePathList;
    std::vector<std::string> fileNameList;
    std::vector<std::string> tableArray;

    void pushOK();
    void pushCancel();
    void checkBox_Chaned(ZTCheckBox* sender);
    // A double click on `clickedRow` (-1 below the rows).
    void listboxFileList_MouseDoubleClick(int clickedRow);
    void listboxFileList_SelectionChanged();
    void UpdateControlStatus();

    int selectedRow() const;
    void selectRow(int row);

  protected:
    ProfileLoadDialog();
    // A part's check box, captioned by its key, on or off as remembered.
    ZTCheckBox* makePartBox(const QRect& frame, const std::string& captionKey, bool on);
    // Lists the profiles; called by the subclass's constructor once its boxes exist.
    void finishInit();
    // Where the part boxes and captions go.
    int partsTop() const;

    virtual std::string extension() const = 0;
    virtual bool containsProfile(const std::string& filePath) const = 0;
    virtual AppError readComment(const std::string& filePath, std::string& comment) const = 0;
    // Reads the profile again and sends the chosen parts.
    virtual AppError applyProfile(const std::string& filePath) = 0;
    // Keeps a part box's state for the next dialog.
    virtual void rememberPart(std::size_t index, bool on) = 0;

    std::vector<ZTCheckBox*> partBoxes_;

  private:
    void buildLayout();
    void UpdateListbox();

    std::unique_ptr<ProfileTable> table_;
};

}  // namespace kalvero::q2
