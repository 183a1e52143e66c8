#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommonSource/Controls/ThemedDialog.h"

class QFrame;
class QLabel;
class QStandardItemModel;

namespace kalvero {

class BackgroundView;
class DialogFrame;
class ZTButton;
class ZTIconButton;
class ZTTableView;
class ZTTextField;

// The keyboard profiles (".prf" archives holding one member per keyboard
// type) of a folder: lists those with a member for the connected keyboard's
// type, exports the keyboard's settings under a name, imports (applies) a
// listed profile, deletes one, and chooses the folder. Everything takes
// effect while it is open; it ends with 0.
class DialogProfileManager : public ThemedDialog {
  public:
    DialogProfileManager();
    ~DialogProfileManager() override;

    // What the opener (the main window) provides after an import: the
    // panels' refresh, and the device's name and hardware number for the hub.
    std::function<void()> initControlPanel;
    std::string nowDeviceName;
    std::string nowHardNumber;
    // Asks for a folder, starting in the given one; none when cancelled.
    static inline std::function<std::optional<std::string>(const std::string&)> chooseFolder;

    void selectFolderButton();
    void pushExport();
    void pushImport();
    void pushDelete();
    void pushClose();
    void UpdateListboxWithFileList();
    std::string CreateNextFileName() const;
    void InitDefaluOrOverwiteItem();
    void UpdateListboxSelectItem(int selectedIndex);
    void Update_ProfileSelectStatus();

    const std::string& currentProfilePath() const { return currentProfilePath_; }
    const std::vector<std::string>& fileNameList() const { return fileNameList_; }
    int selectedRow() const;
    void selectRow(int row);

    // Children of window(), valid while the window exists.
    BackgroundView* baseView = nullptr;
    ZTIconButton* closeButton = nullptr;
    ZTButton* folderButton = nullptr;
    ZTButton* exportButton = nullptr;
    ZTButton* deleteButton = nullptr;
    ZTButton* importButton = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* folderLabel = nullptr;
    ZTTextField* folderName = nullptr;
    QLabel* exportLabel = nullptr;
    ZTTextField* exportName = nullptr;
    QFrame* separateHorizontal = nullptr;
    QLabel* listboxFileListLabel = nullptr;
    ZTTableView* listboxFileList = nullptr;

  private:
    void buildLayout();
    void setFolder(const std::string& folder);
    bool qualifies(const std::string& path, const std::string& type) const;
    std::string pathOf(const std::string& name) const;
    void focusExportName();
    void selectionChanged();

    std::unique_ptr<DialogFrame> frame_;
    QStandardItemModel* model_ = nullptr;  // a child of the list
    std::string currentProfilePath_;
    bool folderNameTooLong_ = false;
    std::vector<std::string> filePathList_;
    std::vector<std::string> fileNameList_;
    std::vector<int> indexSet_;
    bool restoringSelection_ = false;
};

}  // namespace kalvero
