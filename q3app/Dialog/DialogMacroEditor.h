#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/Controls/ZTTableViewDelegate.h"
#include "CommonSource/Utility/MacroParam.h"
#include "platform/ui/KeyCapture.h"

class QAction;
class QLabel;
class QMenu;
class QStandardItemModel;

namespace kalvero {

class BackgroundView;
class DialogFrame;
class DialogMacroEditorEvent;
class MacroParamManager;
class ZTButton;
class ZTEditMode;
class ZTIconButton;
class ZTRadioButton;
class ZTTableView;

namespace platform {
class KeyCapture;
}  // namespace platform

// Edits one macro of the remap panel's macro set: its name and its events,
// by hand (a context menu adds keys and delays at the selected row, edits
// delays, deletes rows) or recorded from the physical keys. Save stores the
// macro into the set and writes the set's changed pages to the keyboard; OK
// saves and ends with 1; Cancel ends with 0 keeping what Save stored.
class DialogMacroEditor : public ThemedDialog,
                          public ZTTableViewDelegate,
                          public platform::KeyCaptureReceiver {
  public:
    DialogMacroEditor(std::shared_ptr<MacroParamManager> manager, int selectIndex);
    ~DialogMacroEditor() override;

    int Tag = 0;
    // The time recordings measure pauses with (scaled monotonic seconds).
    std::function<double()> clock;

    const MacroParam& editmacro() const { return editmacro_; }
    bool isCapturing() const { return isCapturing_; }
    // The event editor open over this dialog, if any.
    DialogMacroEditorEvent* eventEditor() const { return eventEditor_.get(); }
    QMenu* contextMenu() const { return menu_.get(); }

    // The list's rows: the events, then the end row.
    int selectedRow() const;
    std::vector<int> selectedRows() const;
    void selectRow(int row, bool extend = false);

    void pushOK();
    void pushCancel();
    void pushMacroSave();
    void pushMacroUndo();
    void pushDelayRadio(ZTRadioButton* sender);
    void pushCapture();
    void listDoubleClicked();
    void addKeyEvent();
    void addDelayEvent();
    void editEvent();
    void deleteEvent();
    void menuWillOpen();
    void keyDownTableView(const QKeyEvent& event) override;

    // The recording's handlers, fed by the key capture while recording.
    void keyDown(int keyCode) override;
    void keyUp(int keyCode) override;
    void flagsChanged(int keyCode, std::uint32_t modifierFlags) override;

    // Children of window(), valid while the window exists.
    BackgroundView* baseView = nullptr;
    ZTIconButton* closeButton = nullptr;
    ZTButton* okButton = nullptr;
    ZTButton* cancelButton = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* nameEditLabel = nullptr;
    ZTEditMode* nameEditText = nullptr;
    QLabel* eventViewLabel = nullptr;
    QLabel* eventRestCount = nullptr;
    ZTTableView* macroListView = nullptr;
    QLabel* delayLabel = nullptr;
    ZTRadioButton* eventDelayNormalRadio = nullptr;
    ZTRadioButton* eventDelayFixedRadio = nullptr;
    ZTRadioButton* eventDelayNoRadio = nullptr;
    ZTButton* captureStartButton = nullptr;
    ZTButton* saveButton = nullptr;
    ZTButton* undoButton = nullptr;
    QAction* addMenuItem = nullptr;
    QAction* addEventMenuItem = nullptr;
    QAction* addWaitMenuItem = nullptr;
    QAction* editMenuItem = nullptr;
    QAction* deleteMenuItem = nullptr;

  protected:
    void windowWillClose() override;

  private:
    void buildLayout();
    void buildList();
    void initController();
    void createMenu();
    void createCaptureIcon();
    void reloadMacroListView();
    void updateEventRestCount();
    bool saveMacro();
    // Runs the event editor over this dialog; the editor when it ended with OK.
    std::unique_ptr<DialogMacroEditorEvent> runEventEditor(MacroEventType type,
                                                           std::optional<std::uint16_t> time,
                                                           std::optional<MacroEventDelayUnit> unit,
                                                           int mode);
    void selectAfterChange(int row, int rowsBefore);
    void setEditingEnabled(bool enabled);
    void addEventAndUpdateMacroListView(int keyCode, bool keydown);
    void recordDelay(double seconds);
    void makeRoomWhenFull();
    MacroEventDelayType delayType() const;
    int rowCount() const;

    std::unique_ptr<DialogFrame> frame_;
    std::shared_ptr<MacroParamManager> manager_;
    int targetMacroIndex_;
    MacroParam editmacro_;
    QStandardItemModel* model_ = nullptr;  // a child of the list
    std::unique_ptr<QMenu> menu_;
    QImage iconCaptureStop_;
    QImage iconCaptureStart_;
    std::vector<int> pressKeyList_;
    bool isWindowClose_ = false;
    bool isCapturing_ = false;
    std::optional<double> lastEventTime_;
    std::unique_ptr<platform::KeyCapture> capture_;
    std::unique_ptr<DialogMacroEditorEvent> eventEditor_;
};

}  // namespace kalvero
