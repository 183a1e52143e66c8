#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommonSource/Controls/ZTButtonViewDelegate.h"
#include "q3app/Dialog/MacroParamManager.h"
#include "q3app/FunctionPanel/IPanelRemapController.h"
#include "q3app/FunctionPanel/ListItemEntry.h"
#include "q3app/FunctionPanel/RemapTableDataSource.h"

class QScrollArea;

namespace kalvero {
class KeyboardEntryQ3;
class KeyMapItem;
class ThemedButton;
class ThemedDialog;
class ZTButton;
class ZTSegmentedControl;
class ZTTextButton;
class ZTTextField;
}  // namespace kalvero

namespace kalvero::q3 {

class IMainViewControllerQ3;
class RemapTableView;

// The key remap panel: six lists of the codes a key of the connected keyboard
// can take (Basic, Modifier, Multimedia, Function, the user's presets,
// Macro), dragged from there onto the keyboard picture; the keymap surface
// selector, the macro switch and the openers of the shortcut and macro editors.
class PanelRemapController : public IPanelRemapController,
                             public RemapTableDataSource,
                             public ZTButtonViewDelegate {
  public:
    using Entries = std::vector<std::shared_ptr<ListItemEntry>>;

    // Builds the panel's view in the pane (none: a view of its own) with its
    // texts and the five-list layout, lists empty.
    explicit PanelRemapController(QWidget* pane = nullptr);
    ~PanelRemapController() override;
    PanelRemapController(const PanelRemapController&) = delete;
    PanelRemapController& operator=(const PanelRemapController&) = delete;

    // The panel's view: a child of its pane, which may delete it first.
    QPointer<QWidget> view;

    static constexpr int kPanelWidth = 1120;
    static constexpr int kPanelHeight = 280;

    // ---- views, in the panel's order
    ZTTextField* remapTitle;
    ZTSegmentedControl* keymapDisplaySide;
    ZTTextField* remapBasicTitle;
    QScrollArea* remapBasicScroll;
    RemapTableView* remapBasicList;
    ZTTextField* remapModifierTitle;
    QScrollArea* remapModifierScroll;
    RemapTableView* remapModifierList;
    ZTTextField* remapMultimediaTitle;
    QScrollArea* remapMultimediaScroll;
    RemapTableView* remapMultimediaList;
    ZTTextField* remapFunctionTitle;
    ZTButton* buttonShortcutEdit;
    QScrollArea* remapFunctionScroll;
    RemapTableView* remapFunctionList;
    ZTTextField* remapUserPresetTitle;
    ZTTextButton* buttonDelete;
    ZTTextButton* buttonAdd;
    QScrollArea* remapUserPresetScroll;
    RemapTableView* remapUserPresetList;
    ZTTextField* remapMacroTitle;
    ZTButton* buttonMacroEdit;
    ZTTextField* remapMacroEnableTitle;
    // A plain button: only its picture shows the state.
    ThemedButton* remapMacroEnableSwitch;
    QScrollArea* remapMacroScroll;
    RemapTableView* remapMacroList;

    // ---- the lists: every vocabulary entry of the last rebuild, then each
    // list's rows in display order
    Entries listItemEntry;
    Entries basicEntry;
    Entries modifierEntry;
    Entries multimediaEntry;
    Entries functionEntry;
    Entries userPresetEntry;
    Entries macroEntry;

    // Per list, the rows of the last non-empty selection or drag.
    std::vector<int> remapBasicIndexSet;
    std::vector<int> remapModifierIndexSet;
    std::vector<int> remapMultimediaIndexSet;
    std::vector<int> remapFunctionIndexSet;
    std::vector<int> remapUserPresetIndexSet;
    std::vector<int> remapMacroIndexSet;

    // The dialog of the last opening (text entry, shortcut or macro editor),
    // kept until the next one.
    std::shared_ptr<ThemedDialog> openedDialog;

    // The keyboard's eight macros; the macro editor edits this same set.
    std::shared_ptr<MacroParamManager> macroManager = std::make_shared<MacroParamManager>(0, 0);

    // The picture the macro switch shows ("icon_apc_all_eisable" when on).
    std::string macroSwitchImageName;

    // Redraws the keyboard picture; the main window connects its keyboard view.
    std::function<void()> updateKeyboardView;

    // ---- called by the main window and the keyboard view
    // Reads the connected keyboard: surface selector, layout, macros, lists.
    void initControler() override;
    // Rebuilds the six lists from the vocabulary, the macros and the presets.
    void LoadKeyMapData();
    // The Fn entry of the Function list follows the keymap side now shown.
    void Check_KeyMapFunction() override;

    // ---- user presets
    // Adds the code as a preset, or selects its row when it is there already.
    void AppenKeymapOther(std::int64_t value);
    // A code typed in hexadecimal becomes a preset; other text adds nothing.
    void addUserPresetText(const std::string& text);
    // "+" asks for a preset, "-" removes the selected one.
    void mouseDownButtonView(QWidget* id) override;

    // ---- RemapTableDataSource
    int numberOfRows(const RemapTableView& table) const override;
    QString objectValue(const RemapTableView& table, int row) const override;
    void selectionChanged(RemapTableView& table, const std::vector<int>& rows) override;
    std::unique_ptr<QMimeData> writeRows(RemapTableView& table,
                                         const std::vector<int>& rows) override;
    void draggingSessionWillBegin(RemapTableView& table, const std::vector<int>& rows) override;

    // Double click on a row of the Function or Macro list.
    void listDoubleClicked(RemapTableView& sender);

    // ---- layout for five lists (no macros) and six
    void layoutPositonTableBMMFU();
    void layoutPositonTableBMMFUM();

    // ---- keymap surface selector
    void initKeymapDisplaySurface();
    void updateKeymapDisplaySurface();
    void pushDisplaySideButton(int segment);

    // ---- macro controls
    void pushMacroEnableSwitch();
    void changeMacroEnableImageTitle(bool isOn);
    void pushButtonMacroEdit();
    void enableMacroEdit(int index);

    // ---- shortcut key controls
    void pushButtonShortcutEditor();
    void enableShortcutEdit(int index);
    // The chord of shortcut slot `index` as "(L Ctrl + B)"; empty for an empty slot.
    std::string stringShortcutKey(int index) const;
    // Opens the shortcut key editor for slot `index`; after OK the lists show
    // the new chord.
    void showDialogShortcutKeySettings(int index);
    // Opens the macro editor for macro `index`; afterwards the lists show the
    // macros as the editor left them.
    void showDialogMacroSettings(int index);

  private:
    // The views, rows and index set of one list.
    struct ListParts {
        ZTTextField* title;
        QScrollArea* scroll;
        RemapTableView* table;
        Entries* entries;
        std::vector<int>* indexSet;
    };

    static constexpr int kMacroCount = 8;
    static constexpr int kMacroEvents = 48;

    void buildViews();
    // Asks for a new preset with the text entry dialog.
    void askUserPreset();
    // Rebuilds the lists and selects the rows again in the table.
    void reloadKeepingSelection(RemapTableView& table, const std::vector<int>& rows);
    // Keeps the dialog of this opening here and in the main window's field.
    void keepDialog(std::shared_ptr<ThemedDialog> dialog,
                    std::shared_ptr<ThemedDialog> IMainViewControllerQ3::*field);
    void loadMacros(const KeyboardEntryQ3& keyboard);
    std::string macroName(std::int64_t index) const;
    RemapTableView* makeList(QScrollArea*& scroll);
    void applyTexts();
    void layoutLists(int count, int width);
    // The array of a list, told apart by identity; none for another table.
    const Entries* entriesOf(const RemapTableView& table) const;
    const ListParts* partsOf(const RemapTableView& table) const;
    void showList(RemapTableView& table, const Entries& entries);
    std::shared_ptr<ListItemEntry> makeEntry(const KeyMapItem& item) const;
    bool isShortcutUsage(std::int64_t usage) const;
    // The row of a list; none outside it.
    static const ListItemEntry* rowOf(const RemapTableView& table, int row);
    // The macro or shortcut slot a row of the Macro or Function list opens.
    std::optional<int> macroIndexAt(int row) const;
    std::optional<int> shortcutIndexAt(int row) const;
    void markSettingsChanged() const;

    void collectLists();

    std::array<ListParts, 6> parts_{};
};

}  // namespace kalvero::q3
