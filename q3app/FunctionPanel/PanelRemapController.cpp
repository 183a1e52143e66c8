/*
 * Runs the key remapping panel: lists of assignable keys whose rows are dragged out as decimal
 * usage texts, plus the surface selector, the macro switch and the editors for presets, shortcuts
 * and macros. The constructor builds and wires the widgets in a five-list form; initControler then
 * reads the defined keyboard, picks the five- or six-list layout, loads the macros and fills the
 * lists. LoadKeyMapData sorts the key vocabulary into entry vectors, and parts_ ties each vector
 * to its title, scroll area, table and remembered selection, so the data-source and selection
 * callbacks find their data by table address. Surface, side and user presets live in AppParam and
 * are shared with the rest of the program. Writes to the device and the shortcut and macro editors
 * run with the main window's polling stopped.
 */
#include "q3app/FunctionPanel/PanelRemapController.h"

#include <QMimeData>
#include <QScrollArea>
#include <algorithm>
#include <charconv>
#include <cstdio>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ThemedButton.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTSegmentedControl.h"
#include "CommonSource/Controls/ZTTextButton.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/KeyMap.h"
#include "CommonSource/Utility/Logger.h"
#include "CommonSource/Utility/UiParts/AppUtilImages.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"
#include "q3app/Dialog/DialogEditText.h"
#include "q3app/Dialog/DialogMacroEditor.h"
#include "q3app/Dialog/DialogShortcutEditor.h"
#include "q3app/FunctionPanel/RemapTableView.h"
#include "q3app/IMainViewControllerQ3.h"
#include "q3app/KeyboardView/KeyCodeDrag.h"
#include "q3app/KeyboardView/KeytopGeometry.h"

namespace kalvero::q3 {

namespace {

// Usage of the one function entry that depends on the displayed side: it is left out of the
// function list while keymapDispSide is Function.
constexpr std::uint16_t kFnUsage = 0x1000;
// Macro usages run from 0x10C0 to 0x10C7, both included, so 0x10C3 is macro index 3. Entries carry
// them as decimal text, "4288" to "4295".
constexpr std::int64_t kFirstMacro = 0x10C0;
constexpr std::int64_t kLastMacro = 0x10C7;
// Has no fixed last value beside it: the end of the shortcut range depends on the connected
// keyboard, see isShortcutUsage.
constexpr std::int64_t kFirstShortcut = 0x10E0;
// Preset rows are made from stored text and have no KeyMapItem to take a type from, so they get
// this one.
constexpr std::int64_t kPresetType = 8;
// Byte 0 of this ROM page holds the macro switch: zero is off, any other value is read as on.
constexpr int kMacroSwitchPage = 7;
// Byte 0 of this ROM page receives the raw value of the chosen keymap surface.
constexpr int kSurfacePage = 49;
constexpr int kSegmentWidth = 60;

// Geometry of the panel (y downwards from the panel's top).
constexpr int kListLeft = 16;
constexpr int kListSpacing = 12;
// Five lists of 204 with four gaps of 12 span 1068 points; six of 170 with five gaps span 1080, so
// both forms fill about the same row.
constexpr int kFiveListWidth = 204;
constexpr int kSixListWidth = 170;
constexpr int kHeaderTop = 6;
constexpr int kHeaderHeight = 34;
constexpr int kSelectorTop = 12;
constexpr int kSelectorHeight = 24;
// A field's text has 6 points of margin above and below.
constexpr int kTitleTop = 42;
constexpr int kTitleHeight = 28;
constexpr int kButtonTop = 45;
constexpr int kListTop = 72;
constexpr int kListHeight = 168;
constexpr int kSwitchRowTop = 246;
constexpr int kSwitchTop = 249;
constexpr int kSwitchHeight = 24;
constexpr int kSwitchWidth = 44;
constexpr int kSmallButton = 22;
constexpr int kRemapEditWidth = 56;
constexpr int kMacroEditWidth = 96;

// A usage text read as a decimal number; none when empty or not a number.
std::optional<std::int64_t> decimalUsage(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so "12a" parses as 12 with `at`
    // short of the end and is refused. Values too large for 64 bits come back as an error and are
    // refused too.
    if (text.empty() || error != std::errc() || at != end) {
        return std::nullopt;
    }
    return value;
}

// A stored preset text as its key code: one to four hexadecimal digits.
std::optional<std::int64_t> presetCode(const std::string& text) {
    // The length limit refuses "12345" before parsing and keeps the value far from overflow. "1F"
    // gives 31 and "10C0" gives 4288.
    if (text.empty() || text.size() > 4) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value, 16);
    // A "0x" prefix is not accepted in base 16: "0x1F" stops at the x and yields none.
    if (error != std::errc() || at != end) {
        return std::nullopt;
    }
    return value;
}

// Writes the form in which presets are stored: two digits below 256, otherwise at least four. 5
// becomes "05", 31 becomes "1F" and 4288 becomes "10C0". The buffer has room for the 16 digits of
// a full 64-bit value.
std::string presetText(std::int64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, value < 256 ? "%02llX" : "%04llX",
                  static_cast<unsigned long long>(value));
    return text;
}

// The four-iterator form of std::equal also compares lengths, so "1F" matches "1f" but not "001F".
// The casts matter because toupper is undefined for negative char values.
bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

// Maps an entry to its macro slot: "4291" is 0x10C3 and gives 3. An empty usage, text that is no
// number or a usage outside the macro range gives none.
std::optional<int> macroIndexOf(const ListItemEntry& entry) {
    const auto usage = decimalUsage(entry.usage);
    if (!usage || *usage < kFirstMacro || *usage > kLastMacro) {
        return std::nullopt;
    }
    return static_cast<int>(*usage - kFirstMacro);
}

// The error ends here: callers log it and carry on with their screen updates whatever the write
// returned.
void logFailure(AppError error, const char* operation) {
    if (error != AppError::NoError) {
        Logger::info(std::string("Error: ") + operation, __FILE__, __LINE__, operation);
    }
}

// The vocabulary the lists and the shortcut texts draw from.
std::vector<KeyMapItem> vocabulary() {
    // The order matters: LoadKeyMapData walks this sequence once, so it fixes the order of rows
    // within each list, with the function items after the general ones.
    std::vector<KeyMapItem> items = KeyMap::Items();
    std::vector<KeyMapItem> functions = KeyMap::functionItems();
    items.insert(items.end(), functions.begin(), functions.end());
    return items;
}

// Brackets a sequence of device writes with the main window's polling stopped.
template <class Writes>
void withPollingStopped(Writes writes) {
    // The window is looked up once, so the one whose polling was stopped is the one restarted.
    // Without a main window the writes still run, just without the bracket.
    IMainViewController* main = AppParam::mainController.load();
    if (main != nullptr) {
        main->stopDevicePolling();
    }
    writes();
    if (main != nullptr) {
        main->startDevicePolling();
    }
}

}  // namespace

// Without a pane the view is a parentless widget that the destructor deletes. buildViews has to
// come first, since the lines after it use the widgets it creates. No keyboard is read here; that
// waits for initControler.
PanelRemapController::PanelRemapController(QWidget* pane)
    : view(pane != nullptr ? platform::makeChild<QWidget>(pane)
                           : std::make_unique<QWidget>().release()) {
    view->resize(kPanelWidth, kPanelHeight);
    buildViews();
    applyTexts();
    // Stays hidden until initKeymapDisplaySurface decides, from AppParam::keymapMultiPage, whether
    // there is a surface to choose.
    keymapDisplaySide->hide();
    buttonDelete->stringValue = QStringLiteral("-");
    buttonAdd->stringValue = QStringLiteral("+");
    // These two report their clicks through mouseDownButtonView, unlike the edit buttons and the
    // macro switch, which use Qt's clicked signal.
    for (ZTTextButton* button : {buttonDelete, buttonAdd}) {
        button->delegate = this;
        button->isRerirez = true;
    }
    // The macro list is missing on purpose: the two layout methods attach and detach its data
    // source along with its visibility.
    for (RemapTableView* table : {remapBasicList, remapModifierList, remapMultimediaList,
                                  remapFunctionList, remapUserPresetList}) {
        table->dataSource = this;
    }
    remapFunctionList->doubleAction = [this](RemapTableView& table) { listDoubleClicked(table); };
    // Two separate states: visibility follows the keyboard's shortcut support in initControler,
    // while enabling follows the selected row in enableShortcutEdit.
    buttonShortcutEdit->setEnabled(false);
    buttonShortcutEdit->hide();
    changeMacroEnableImageTitle(false);
    // The five-list form holds until initControler finds a keyboard with macro support.
    layoutPositonTableBMMFU();
}

PanelRemapController::~PanelRemapController() {
    // The view goes with the controller, unless its pane took it already.
    delete view.data();
}

// Creates the widgets as children of the view and gives them sizes and vertical positions.
// Horizontal positions of the lists and their buttons are provisional here: the layout methods
// move them and keep the y values set below.
void PanelRemapController::buildViews() {
    const auto label = [this](double size, bool bold) {
        auto* field = platform::makeChild<ZTTextField>(view.data());
        field->setFont(bold ? platform::UiFont::bold(size) : platform::UiFont::system(size));
        return field;
    };
    remapTitle = label(16, true);
    remapTitle->setGeometry(kListLeft, kHeaderTop, 400, kHeaderHeight);
    keymapDisplaySide = platform::makeChild<ZTSegmentedControl>(view.data());
    // The left edge is placed for four segments, 240 points, though only two are shown at first.
    // Growing to four later therefore needs a resize but no move.
    keymapDisplaySide->setGeometry(kPanelWidth - kListLeft - 4 * kSegmentWidth, kSelectorTop,
                                   2 * kSegmentWidth, kSelectorHeight);
    keymapDisplaySide->action = [this](int segment) { pushDisplaySideButton(segment); };

    remapBasicTitle = label(12, false);
    remapBasicList = makeList(remapBasicScroll);
    remapModifierTitle = label(12, false);
    remapModifierList = makeList(remapModifierScroll);
    remapMultimediaTitle = label(12, false);
    remapMultimediaList = makeList(remapMultimediaScroll);
    remapFunctionTitle = label(12, false);
    buttonShortcutEdit = platform::makeChild<ZTButton>(view.data());
    remapFunctionList = makeList(remapFunctionScroll);
    remapUserPresetTitle = label(12, false);
    buttonDelete = platform::makeChild<ZTTextButton>(view.data());
    buttonAdd = platform::makeChild<ZTTextButton>(view.data());
    remapUserPresetList = makeList(remapUserPresetScroll);
    remapMacroTitle = label(12, false);
    buttonMacroEdit = platform::makeChild<ZTButton>(view.data());
    remapMacroEnableTitle = label(12, false);
    remapMacroEnableTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    remapMacroEnableSwitch =
        platform::makeChild<ThemedButton>(view.data(), std::make_unique<ButtonCell>());
    remapMacroEnableSwitch->setCheckable(true);
    remapMacroEnableSwitch->setFocusPolicy(Qt::NoFocus);
    remapMacroList = makeList(remapMacroScroll);
    // Must follow the creation of the last list, because parts_ copies the widget pointers, and
    // precede the loop below, which walks parts_.
    collectLists();

    // The lists start on top of one another at the left margin; layoutLists spreads them, taking
    // the first one's position as its starting point.
    for (const ListParts& list : parts_) {
        list.title->setGeometry(kListLeft, kTitleTop, kFiveListWidth, kTitleHeight);
        list.scroll->setGeometry(kListLeft, kListTop, kFiveListWidth, kListHeight);
        list.table->setGeometry(0, 0, kFiveListWidth - 30, kListHeight);
    }
    for (ZTButton* button : {buttonShortcutEdit, buttonMacroEdit}) {
        button->setFont(platform::UiFont::system(11));
    }
    buttonShortcutEdit->resize(kRemapEditWidth, kSmallButton);
    buttonMacroEdit->resize(kMacroEditWidth, kSmallButton);
    buttonDelete->resize(kSmallButton, kSmallButton);
    buttonAdd->resize(kSmallButton, kSmallButton);
    buttonDelete->move(0, kButtonTop);
    buttonAdd->move(0, kButtonTop);
    buttonShortcutEdit->move(0, kButtonTop);
    buttonMacroEdit->move(0, kButtonTop);
    remapMacroEnableSwitch->setGeometry(0, kSwitchTop, kSwitchWidth, kSwitchHeight);
    remapMacroEnableTitle->setGeometry(0, kSwitchRowTop, 120, kTitleHeight);
    // The view serves as the context object, so these connections end when it is destroyed,
    // whether by the controller or by its pane.
    QObject::connect(buttonShortcutEdit, &QAbstractButton::clicked, view.data(),
                     [this] { pushButtonShortcutEditor(); });
    QObject::connect(buttonMacroEdit, &QAbstractButton::clicked, view.data(),
                     [this] { pushButtonMacroEdit(); });
    // clicked comes from the user's clicks and not from setChecked, so initControler can show the
    // stored state without writing it back to the keyboard.
    QObject::connect(remapMacroEnableSwitch, &QAbstractButton::clicked, view.data(),
                     [this] { pushMacroEnableSwitch(); });
}

// Returns the table and hands the scroll area back through the reference, which is one of the
// controller's scroll members.
RemapTableView* PanelRemapController::makeList(QScrollArea*& scroll) {
    scroll = platform::makeChild<QScrollArea>(view.data());
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The table keeps its own size instead of being stretched to the viewport.
    scroll->setWidgetResizable(false);
    QPalette ground = scroll->palette();
    ground.setColor(QPalette::Window, Theme::color(AppParam::TableViewBackColorLight,
                                                   AppParam::TableViewBackColorDark));
    // The colour goes to the viewport, the widget that lies behind the rows, and is painted only
    // because automatic background filling is switched on.
    scroll->viewport()->setPalette(ground);
    scroll->viewport()->setAutoFillBackground(true);
    auto table = std::make_unique<RemapTableView>();
    table->setFont(platform::UiFont::system(12));
    RemapTableView* list = table.get();
    scroll->setWidget(table.release());  // the scroll view owns its list
    return list;
}

void PanelRemapController::applyTexts() {
    remapTitle->setStringValue(Theme::localized("RemapRemap"));
    remapBasicTitle->setStringValue(Theme::localized("RemapBasic"));
    remapModifierTitle->setStringValue(Theme::localized("RemapModifier"));
    remapMultimediaTitle->setStringValue(Theme::localized("RemapMultimedia"));
    remapFunctionTitle->setStringValue(Theme::localized("RemapFunction"));
    remapUserPresetTitle->setStringValue(Theme::localized("RemapUserPresets"));
    remapMacroTitle->setStringValue(Theme::localized("RemapMacro"));
    remapMacroEnableTitle->setStringValue(Theme::localized("RemapMacroDisable"));
    buttonMacroEdit->setText(Theme::localized("MacroEditorTitle"));
    buttonShortcutEdit->setText(Theme::localized("Edit"));
    // Two labels for the start; initKeymapDisplaySurface replaces them with two or four to suit
    // the keyboard.
    keymapDisplaySide->setLabels({Theme::localized("RemapA"), Theme::localized("RemapB")});
}

void PanelRemapController::collectLists() {
    // The order is part of the layout: layoutLists takes the first `count` items, so the macro
    // list has to stay last to drop out of the five-list form. The entry and selection pointers
    // refer to members that are refilled in place, so parts_ need not be rebuilt after a reload.
    parts_ = {ListParts{remapBasicTitle, remapBasicScroll, remapBasicList, &basicEntry,
                        &remapBasicIndexSet},
              ListParts{remapModifierTitle, remapModifierScroll, remapModifierList, &modifierEntry,
                        &remapModifierIndexSet},
              ListParts{remapMultimediaTitle, remapMultimediaScroll, remapMultimediaList,
                        &multimediaEntry, &remapMultimediaIndexSet},
              ListParts{remapFunctionTitle, remapFunctionScroll, remapFunctionList, &functionEntry,
                        &remapFunctionIndexSet},
              ListParts{remapUserPresetTitle, remapUserPresetScroll, remapUserPresetList,
                        &userPresetEntry, &remapUserPresetIndexSet},
              ListParts{remapMacroTitle, remapMacroScroll, remapMacroList, &macroEntry,
                        &remapMacroIndexSet}};
}

// ---------------------------------------------------------------- set-up

void PanelRemapController::initControler() {
    // With no defined keyboard nothing changes and the panel keeps the state from its constructor.
    const auto keyboard = keytop::definedKeyboard();
    if (!keyboard) {
        return;
    }
    initKeymapDisplaySurface();
    updateKeymapDisplaySurface();
    const bool macros = keyboard->keyboardSupport_Macro;
    if (macros) {
        layoutPositonTableBMMFUM();
    } else {
        layoutPositonTableBMMFU();
    }
    buttonShortcutEdit->setVisible(keyboard->keyboardSupport_ShortcutKey);
    if (macros) {
        // Enabled again by enableMacroEdit once a row holding a macro is selected or dragged.
        buttonMacroEdit->setEnabled(false);
        const bool on = keyboard->RefMemoryMapByte(Q3_MemorySurface::ROM, kMacroSwitchPage, 0) != 0;
        remapMacroEnableSwitch->setChecked(on);
        changeMacroEnableImageTitle(on);
        // Has to come before LoadKeyMapData, which asks macroManager for the names it appends to
        // the macro rows.
        loadMacros(*keyboard);
    }
    LoadKeyMapData();
    // Without macro support the macro list has no data source and is hidden, so it is passed over.
    for (const ListParts& list : parts_) {
        if (list.table != remapMacroList || macros) {
            list.table->reloadData();
            list.table->resizeTableViewColumn();
        }
    }
}

void PanelRemapController::loadMacros(const KeyboardEntryQ3& keyboard) {
    // A new manager on each call, cleared first, so a slot whose read fails stays in its cleared
    // state rather than showing an older macro.
    macroManager = std::make_shared<MacroParamManager>(kMacroCount, kMacroEvents);
    macroManager->clearMacros();
    for (int index = 0; index < kMacroCount; ++index) {
        MacroParam macro;
        const AppError read = keyboard.Q3_GetMacro(index, macro);
        // Overrides whatever the read left in the field, so a stored macro carries the manager's
        // own event limit.
        macro.maxEventCount = macroManager->getEventCountMax();
        if (read == AppError::NoError) {
            macroManager->setMacro(index, macro);
        }
    }
}

// The usage is kept as decimal text, for example "4288" for 0x10C0. The same text is the drag
// payload and what decimalUsage parses back.
std::shared_ptr<ListItemEntry> PanelRemapController::makeEntry(const KeyMapItem& item) const {
    auto entry = std::make_shared<ListItemEntry>();
    entry->type = rawValue(item.type);
    entry->keyButtonName = KeyMap::keyButtonName(item);
    entry->usage = std::to_string(item.usage);
    return entry;
}

void PanelRemapController::LoadKeyMapData() {
    // Clearing first makes the method repeatable without doubling rows. It renews the data only:
    // callers still have to reload the tables, and the remembered selections are left alone.
    for (Entries* list : {&listItemEntry, &basicEntry, &modifierEntry, &multimediaEntry,
                          &functionEntry, &userPresetEntry, &macroEntry}) {
        list->clear();
    }
    const auto keyboard = keytop::connectedKeyboard();
    for (const KeyMapItem& item : vocabulary()) {
        auto entry = makeEntry(item);
        // The same entry object goes into the full list and the list of its type, so a name
        // extended below changes in both.
        listItemEntry.push_back(entry);
        switch (item.type) {
            case KeyType::ALPHANUM:
                basicEntry.push_back(entry);
                break;
            case KeyType::MODIFIER:
                modifierEntry.push_back(entry);
                break;
            case KeyType::MULTI:
                multimediaEntry.push_back(entry);
                break;
            case KeyType::FUNCTION:
                // With a keyboard connected, usages from 0x10E0 up are listed either way, but get
                // their key text only inside that keyboard's range. 0x10E9, index 9, gets the text
                // with sixteen shortcuts and stays plain with eight.
                if (keyboard && item.usage >= kFirstShortcut) {
                    if (isShortcutUsage(item.usage)) {
                        entry->keyButtonName += stringShortcutKey(item.usage - kFirstShortcut);
                    }
                    functionEntry.push_back(entry);
                } else if (item.usage != kFnUsage ||
                           AppParam::keymapDispSide != KeymapSide::Function) {
                    // Reached for the remaining function items, except the kFnUsage entry while
                    // the function side is displayed.
                    functionEntry.push_back(entry);
                }
                break;
            case KeyType::MACRO:
                // Only usages inside the macro range have a slot to take a name from; another item
                // of this type is listed under its plain name.
                if (item.usage >= kFirstMacro && item.usage <= kLastMacro) {
                    entry->keyButtonName += " " + macroName(item.usage - kFirstMacro);
                }
                macroEntry.push_back(entry);
                break;
            // Other types stay in listItemEntry alone and appear in no list of the panel.
            default:
                break;
        }
    }
    for (const std::string& text : AppParam::KeyMappingOther) {
        auto entry = std::make_shared<ListItemEntry>();
        entry->type = kPresetType;
        entry->keyButtonName = text;
        // Text that is no valid code still gets a row, with an empty usage. That keeps rows and
        // KeyMappingOther in step index by index, which deleting a preset relies on.
        const auto code = presetCode(text);
        entry->usage = code ? std::to_string(*code) : std::string();
        userPresetEntry.push_back(entry);
    }
    for (const ListParts& list : parts_) {
        // The table takes its own copy of the vector. rowOf reads that copy while numberOfRows and
        // objectValue read the controller's vector, so both must be renewed together.
        list.table->entry = *list.entries;
    }
}

// Brings the function list in line with the displayed side by adding or removing one entry,
// without rebuilding the other lists. An empty list is left empty, and the table is redrawn only
// after a real change.
void PanelRemapController::Check_KeyMapFunction() {
    if (!functionEntry.empty()) {
        const std::string fn = std::to_string(kFnUsage);
        const auto found = std::find_if(functionEntry.begin(), functionEntry.end(),
                                        [&fn](const auto& entry) { return entry->usage == fn; });
        const bool functionSide = AppParam::keymapDispSide == KeymapSide::Function;
        bool changed = false;
        if (functionSide && found != functionEntry.end()) {
            functionEntry.erase(found);
            changed = true;
        } else if (!functionSide && found == functionEntry.end()) {
            const std::vector<KeyMapItem> functions = KeyMap::functionItems();
            if (!functions.empty()) {
                // Relies on KeyMap::functionItems() having the kFnUsage item first; the entry
                // returns to the top row.
                functionEntry.insert(functionEntry.begin(), makeEntry(functions.front()));
                changed = true;
            }
        }
        if (changed) {
            showList(*remapFunctionList, functionEntry);
        }
    }
    // Adding or removing the top row shifts the rows below by one, so the button waits for a new
    // selection.
    buttonShortcutEdit->setEnabled(false);
}

// The copy has to be replaced before the reload, so that the row count and the entries read
// through rowOf agree.
void PanelRemapController::showList(RemapTableView& table, const Entries& entries) {
    table.entry = entries;
    table.reloadData();
    table.resizeTableViewColumn();
}

// ---------------------------------------------------------------- user presets

void PanelRemapController::AppenKeymapOther(std::int64_t value) {
    // Adds a code to the presets unless it is there, then selects its row in either case. The
    // comparison uses the normalised text: 31 becomes "1F" and matches a stored "1f", so that
    // preset is selected and not added twice.
    const std::string text = presetText(value);
    std::vector<std::string>& presets = AppParam::KeyMappingOther;
    int present = -1;
    for (std::size_t i = 0; i < presets.size(); ++i) {
        if (equalsIgnoringCase(presets[i], text)) {
            present = static_cast<int>(i);
        }
    }
    if (present < 0) {
        presets.push_back(text);
        auto entry = std::make_shared<ListItemEntry>();
        entry->type = kPresetType;
        entry->keyButtonName = text;
        entry->usage = std::to_string(value);
        userPresetEntry.push_back(entry);
        showList(*remapUserPresetList, userPresetEntry);
        // The new entry was appended, so its row is the last one.
        present = static_cast<int>(userPresetEntry.size()) - 1;
    }
    remapUserPresetIndexSet = {present};
    remapUserPresetList->selectRowIndexes(remapUserPresetIndexSet);
}

// Text that presetCode refuses is dropped without a message, and the presets and selection stay as
// they were.
void PanelRemapController::addUserPresetText(const std::string& text) {
    if (const auto value = presetCode(text)) {
        AppenKeymapOther(*value);
    }
}

void PanelRemapController::mouseDownButtonView(QWidget* id) {
    if (id == buttonAdd) {
        askUserPreset();
    } else if (id == buttonDelete) {
        const std::vector<int> selected = remapUserPresetList->selectedRowIndexes();
        if (selected.empty()) {
            return;
        }
        // One preset is removed at a time, the first of the selected rows.
        const auto row = static_cast<std::size_t>(selected.front());
        // The row is checked against both containers because the stored text and the displayed
        // entry must go together; removing only one would shift the later rows against each other.
        if (row < userPresetEntry.size() && row < AppParam::KeyMappingOther.size()) {
            AppParam::KeyMappingOther.erase(AppParam::KeyMappingOther.begin() +
                                            static_cast<std::ptrdiff_t>(row));
            userPresetEntry.erase(userPresetEntry.begin() + static_cast<std::ptrdiff_t>(row));
            showList(*remapUserPresetList, userPresetEntry);
        }
    }
}

// ---------------------------------------------------------------- the lists

const PanelRemapController::ListParts* PanelRemapController::partsOf(
    const RemapTableView& table) const {
    // Tables are recognised by address. The result points into parts_, and a table that is not one
    // of the panel's gives null, which callers treat as having no rows.
    for (const ListParts& list : parts_) {
        if (list.table == &table) {
            return &list;
        }
    }
    return nullptr;
}

const PanelRemapController::Entries* PanelRemapController::entriesOf(
    const RemapTableView& table) const {
    const ListParts* list = partsOf(table);
    return list != nullptr ? list->entries : nullptr;
}

int PanelRemapController::numberOfRows(const RemapTableView& table) const {
    const Entries* entries = entriesOf(table);
    return entries != nullptr ? static_cast<int>(entries->size()) : 0;
}

QString PanelRemapController::objectValue(const RemapTableView& table, int row) const {
    const Entries* entries = entriesOf(table);
    // A row outside the list yields an empty string instead of an access past the vector.
    if (entries == nullptr || row < 0 || row >= static_cast<int>(entries->size())) {
        return {};
    }
    return QString::fromStdString((*entries)[static_cast<std::size_t>(row)]->keyButtonName);
}

void PanelRemapController::selectionChanged(RemapTableView& table, const std::vector<int>& rows) {
    const ListParts* list = partsOf(table);
    // An empty selection does not wipe the remembered rows. reloadKeepingSelection passes those
    // same members by reference, so they have to survive a deselection to be selected again.
    if (list != nullptr && !rows.empty()) {
        *list->indexSet = rows;
    }
    if (&table == remapFunctionList) {
        if (rows.empty()) {
            buttonShortcutEdit->setEnabled(false);
        } else {
            enableShortcutEdit(rows.front());
        }
    } else if (&table == remapMacroList) {
        if (rows.empty()) {
            buttonMacroEdit->setEnabled(false);
        } else {
            enableMacroEdit(rows.front());
        }
    }
}

std::unique_ptr<QMimeData> PanelRemapController::writeRows(RemapTableView& table,
                                                           const std::vector<int>& rows) {
    // Only the first row travels. Its decimal usage text is the payload, and with no valid row, or
    // a preset without a code, the payload is empty but the data object still exists.
    const Entries* entries = entriesOf(table);
    std::string usage;
    if (entries != nullptr && !rows.empty() && rows.front() >= 0 &&
        rows.front() < static_cast<int>(entries->size())) {
        usage = (*entries)[static_cast<std::size_t>(rows.front())]->usage;
    }
    auto data = std::make_unique<QMimeData>();
    data->setData(KeyCodeDrag::kType,
                  QByteArray(usage.data(), static_cast<qsizetype>(usage.size())));
    return data;
}

void PanelRemapController::draggingSessionWillBegin(RemapTableView& table,
                                                    const std::vector<int>& rows) {
    if (rows.empty()) {
        return;
    }
    // The two lists with an edit button treat the dragged rows as the current ones, so the button
    // then opens the entry that was dragged.
    if (&table == remapFunctionList) {
        remapFunctionIndexSet = rows;
        enableShortcutEdit(rows.front());
    } else if (&table == remapMacroList) {
        remapMacroIndexSet = rows;
        enableMacroEdit(rows.front());
    }
}

const ListItemEntry* PanelRemapController::rowOf(const RemapTableView& table, int row) {
    // Reads the table's own copy of the entries. The returned pointer is borrowed from that copy
    // and should not be kept across a refill.
    if (row < 0 || row >= static_cast<int>(table.entry.size())) {
        return nullptr;
    }
    return table.entry[static_cast<std::size_t>(row)].get();
}

void PanelRemapController::listDoubleClicked(RemapTableView& sender) {
    // Uses the live selection, whereas the edit buttons use the remembered rows. A row with no
    // shortcut or macro index opens nothing.
    const std::vector<int> selected = sender.selectedRowIndexes();
    if (selected.empty()) {
        return;
    }
    if (&sender == remapFunctionList) {
        if (const auto index = shortcutIndexAt(selected.front())) {
            showDialogShortcutKeySettings(*index);
        }
    } else if (&sender == remapMacroList) {
        if (const auto index = macroIndexAt(selected.front())) {
            showDialogMacroSettings(*index);
        }
    }
}

// ---------------------------------------------------------------- layout

void PanelRemapController::layoutLists(int count, int width) {
    // Places the first `count` lists from left to right, beginning where the first one already is
    // and keeping the titles' vertical positions, then hangs the shortcut and preset buttons on
    // the right edges of their lists.
    const auto& all = parts_;
    int left = all.front().scroll->x();
    for (int i = 0; i < count; ++i) {
        const ListParts& list = all[static_cast<std::size_t>(i)];
        // The width is applied before the geometry is read further down, so the next left edge
        // counts with the scroll area as this call leaves it.
        list.table->changeTableViewWidth(width);
        list.scroll->move(left, all.front().scroll->y());
        list.title->setGeometry(left, list.title->y(), width, list.title->height());
        // QRect::right() is left + width - 1, hence the + 1. An area at 16 that is 204 wide has
        // right() 219, so the next starts at 219 + 1 + 12 = 232.
        left = list.scroll->geometry().right() + 1 + kListSpacing;
    }
    const QRect function = remapFunctionScroll->geometry();
    buttonShortcutEdit->move(function.right() + 1 - buttonShortcutEdit->width(),
                             buttonShortcutEdit->y());
    // With areas 204 wide the fifth list spans 880 to 1084, which puts the 22-point delete button
    // at 1062 and the add button, 2 points before it, at 1038.
    const QRect presets = remapUserPresetScroll->geometry();
    buttonDelete->move(presets.right() + 1 - buttonDelete->width(), buttonDelete->y());
    buttonAdd->move(buttonDelete->x() - 2 - buttonAdd->width(), buttonAdd->y());
}

void PanelRemapController::layoutPositonTableBMMFU() {
    layoutLists(5, kFiveListWidth);
    for (QWidget* view :
         std::initializer_list<QWidget*>{remapMacroTitle, buttonMacroEdit, remapMacroEnableTitle,
                                         remapMacroEnableSwitch, remapMacroScroll}) {
        view->hide();
    }
    // Detaching the source and then reloading empties the hidden list, and clearing the
    // double-click action keeps it from opening the macro editor.
    remapMacroList->dataSource = nullptr;
    remapMacroList->doubleAction = nullptr;
    remapMacroList->reloadData();
}

void PanelRemapController::layoutPositonTableBMMFUM() {
    layoutLists(6, kSixListWidth);
    for (QWidget* view :
         std::initializer_list<QWidget*>{remapMacroTitle, buttonMacroEdit, remapMacroEnableTitle,
                                         remapMacroEnableSwitch, remapMacroScroll}) {
        view->show();
    }
    // Read after layoutLists, because the macro controls line up with the final right edge of
    // their list.
    const QRect macro = remapMacroScroll->geometry();
    buttonMacroEdit->move(macro.right() + 1 - buttonMacroEdit->width(), buttonMacroEdit->y());
    remapMacroEnableSwitch->move(macro.right() + 1 - remapMacroEnableSwitch->width(),
                                 remapMacroEnableSwitch->y());
    // The title takes what the switch leaves, less a gap of 4: in a list 170 wide with a 44-point
    // switch that is 122 points.
    remapMacroEnableTitle->setGeometry(macro.x(), remapMacroEnableTitle->y(),
                                       remapMacroEnableSwitch->x() - macro.x() - 4,
                                       remapMacroEnableTitle->height());
    // Puts back what layoutPositonTableBMMFU takes away, so the panel can change between the forms
    // in either direction.
    remapMacroList->dataSource = this;
    remapMacroList->doubleAction = [this](RemapTableView& table) { listDoubleClicked(table); };
}

// ---------------------------------------------------------------- surface selector

void PanelRemapController::initKeymapDisplaySurface() {
    const auto keyboard = keytop::definedKeyboard();
    if (!keyboard) {
        return;
    }
    keymapDisplaySide->setVisible(AppParam::keymapMultiPage);
    QStringList labels;
    // These keyboards get four surfaces to choose from and the others two. The segment number
    // doubles as the raw surface value in pushDisplaySideButton, so the label order matters.
    if (keyboard->keyboardSupport_3rdGenAPC) {
        for (const char* key : {"Remap1", "Remap2", "Remap3", "Remap4"}) {
            labels << Theme::localized(key);
        }
    } else {
        labels << Theme::localized("RemapA") << Theme::localized("RemapB");
    }
    keymapDisplaySide->setLabels(labels);
    // Four labels make 240 points and two make 120; the left edge stays where buildViews put it.
    keymapDisplaySide->resize(static_cast<int>(labels.size()) * kSegmentWidth,
                              keymapDisplaySide->height());
}

void PanelRemapController::updateKeymapDisplaySurface() {
    const auto keyboard = keytop::definedKeyboard();
    if (!keyboard) {
        return;
    }
    Q3_KeymapSurface surface = Q3_KeymapSurface::A_Surface;
    keyboard->Q3_GetKeymapSurface(surface);
    const auto raw = rawValue(surface);
    // A raw value that matches no KeymapSurface is taken as A_Surface, so the shared setting holds
    // a valid enumerator.
    AppParam::keymapDispSurface = fromRaw<KeymapSurface>(raw).value_or(KeymapSurface::A_Surface);
    keymapDisplaySide->setSelectedSegment(static_cast<int>(raw));
}

void PanelRemapController::pushDisplaySideButton(int segment) {
    const auto keyboard = keytop::definedKeyboard();
    // Choosing the surface already displayed ends here, which spares the keyboard a ROM write and
    // leaves the settings unmarked.
    if (!keyboard || segment == static_cast<int>(rawValue(AppParam::keymapDispSurface))) {
        return;
    }
    // The range test comes before value(), which would throw on an empty result. Any segment
    // outside 1 to 3 means A_Surface.
    const KeymapSurface surface =
        segment >= 1 && segment <= 3
            ? fromRaw<KeymapSurface>(static_cast<RawOf<KeymapSurface>>(segment)).value()
            : KeymapSurface::A_Surface;
    AppParam::keymapDispSurface = surface;
    withPollingStopped([&] {
        // The byte is set in the memory map first, since the write command below is given only the
        // page number.
        keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, kSurfacePage, 0,
                                   static_cast<int>(rawValue(surface)));
        logFailure(keyboard->_CMD_WriteWithUpdateROM(kSurfacePage), "pushDisplaySideButton");
    });
    markSettingsChanged();
    // An optional callback. It runs last, when the shared surface is already the new one and
    // polling has been restarted.
    if (updateKeyboardView) {
        updateKeyboardView();
    }
}

void PanelRemapController::markSettingsChanged() const {
    // The flag is raised before the main window is told, so the window finds it set. Without a
    // main window the flag alone remains.
    AppParam::keyboardSettingsChanged = true;
    if (IMainViewController* main = AppParam::mainController.load()) {
        main->updateKeyboardSettingsChanged();
    }
}

// ---------------------------------------------------------------- macro controls

void PanelRemapController::pushMacroEnableSwitch() {
    // Qt toggles a checkable button before it emits clicked, so this is already the new state.
    const bool on = remapMacroEnableSwitch->isChecked();
    changeMacroEnableImageTitle(on);
    if (const auto keyboard = keytop::definedKeyboard()) {
        withPollingStopped([&] {
            // Written as 1 or 0, while initControler accepts any nonzero value as on.
            keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, kMacroSwitchPage, 0, on ? 1 : 0);
            logFailure(keyboard->_CMD_WriteWithUpdateROM(kMacroSwitchPage),
                       "pushMacroEnableSwitch");
        });
    }
    markSettingsChanged();
}

// Keeps the title and the image of the switch in step. It does not touch the checked state, which
// the caller has set or read beforehand.
void PanelRemapController::changeMacroEnableImageTitle(bool isOn) {
    remapMacroEnableTitle->setStringValue(
        Theme::localized(isOn ? "RemapMacroEnable" : "RemapMacroDisable"));
    macroSwitchImageName = isOn ? "icon_apc_all_eisable" : "icon_apc_all_disable";
    const auto image = AppUtil::getImageLightOrDark(macroSwitchImageName + ".png");
    // If no image is found the switch gets an empty one.
    remapMacroEnableSwitch->setImage(image ? *image : QImage());
}

// Turns a row number into a macro index from 0 to 7. A row outside the list gives none, like an
// entry that is no macro.
std::optional<int> PanelRemapController::macroIndexAt(int row) const {
    const ListItemEntry* entry = rowOf(*remapMacroList, row);
    return entry != nullptr ? macroIndexOf(*entry) : std::nullopt;
}

// `index` is a row of the macro list here, not a macro number.
void PanelRemapController::enableMacroEdit(int index) {
    buttonMacroEdit->setEnabled(macroIndexAt(index).has_value());
}

void PanelRemapController::pushButtonMacroEdit() {
    if (remapMacroIndexSet.empty()) {
        return;
    }
    // The remembered row is checked again, since the list may have been refilled since it was
    // selected.
    if (const auto index = macroIndexAt(remapMacroIndexSet.front())) {
        showDialogMacroSettings(*index);
    }
}

// ---------------------------------------------------------------- shortcut controls

bool PanelRemapController::isShortcutUsage(std::int64_t usage) const {
    const auto keyboard = keytop::connectedKeyboard();
    // Without a connected keyboard the limit equals the first value, so the range is empty and no
    // usage counts as a shortcut. Otherwise it covers 0x10E0 to 0x10E7, or to 0x10EF with sixteen
    // shortcuts.
    const std::int64_t limit = !keyboard                              ? kFirstShortcut
                               : keyboard->keyboardSupport_Shortcut16 ? kFirstShortcut + 16
                                                                      : kFirstShortcut + 8;
    return usage >= kFirstShortcut && usage < limit;
}

// Turns a row of the function list into a shortcut index: usage "4323" is 0x10E3 and gives 3.
// Ordinary function rows give none, which keeps the edit button disabled and a double click
// without effect.
std::optional<int> PanelRemapController::shortcutIndexAt(int row) const {
    const ListItemEntry* entry = rowOf(*remapFunctionList, row);
    const auto usage = entry != nullptr ? decimalUsage(entry->usage) : std::nullopt;
    if (!usage || !isShortcutUsage(*usage)) {
        return std::nullopt;
    }
    return static_cast<int>(*usage - kFirstShortcut);
}

// `index` is a row of the function list, not a shortcut number.
void PanelRemapController::enableShortcutEdit(int index) {
    buttonShortcutEdit->setEnabled(shortcutIndexAt(index).has_value());
}

void PanelRemapController::pushButtonShortcutEditor() {
    if (remapFunctionIndexSet.empty()) {
        return;
    }
    if (const auto index = shortcutIndexAt(remapFunctionIndexSet.front())) {
        showDialogShortcutKeySettings(*index);
    }
}

std::string PanelRemapController::stringShortcutKey(int index) const {
    // The empty string lets a caller append the result without first testing for a keyboard.
    const auto keyboard = keytop::connectedKeyboard();
    return keyboard ? DialogShortcutEditor::stringShortcutKey(*keyboard, index) : std::string();
}

std::string PanelRemapController::macroName(std::int64_t index) const {
    // Needs loadMacros to have created the manager, and an index from 0 to 7; LoadKeyMapData
    // checks the usage range before it calls.
    return macroManager->getMacro(static_cast<int>(index))->name;
}

void PanelRemapController::askUserPreset() {
    auto dialog = std::make_shared<DialogEditText>();
    // Registered before the dialog runs, because the main window can only close a dialog it
    // already holds.
    keepDialog(dialog, &IMainViewControllerQ3::dialogEditText);
    dialog->editTextTitle = Theme::localized("EditUserPresetRange").toStdString();
    dialog->setDialogEditText(Theme::localized("RemapAddPreset").toStdString(), "",
                              DialogEditText::EditMode::Hex2);
    // The text entry leaves the polling running: it talks to no device.
    if (dialog->runFromMainWindow(true) == 1) {
        // Only a result of 1 takes the text over, and it still has to pass presetCode before it
        // becomes a preset.
        addUserPresetText(dialog->editText());
    }
}

void PanelRemapController::showDialogShortcutKeySettings(int index) {
    auto dialog = std::make_shared<DialogShortcutEditor>();
    keepDialog(dialog, &IMainViewControllerQ3::dialogShortcutEditor);
    dialog->Tag = index;
    if (const auto keyboard = keytop::connectedKeyboard()) {
        // The editor is filled from the keyboard before polling stops and before it is shown.
        dialog->presetFromKeyboard(*keyboard);
    }
    int result = 0;
    withPollingStopped([&] { result = dialog->runFromMainWindow(true); });
    // A result of 1 calls for a refill, since the function rows carry the shortcut's key text in
    // their names. After any other result the list stays as it is.
    if (result == 1) {
        reloadKeepingSelection(*remapFunctionList, remapFunctionIndexSet);
    }
}

void PanelRemapController::showDialogMacroSettings(int index) {
    // The editor works on the panel's own macroManager, not on a copy, so its changes are visible
    // to macroName straight away.
    auto dialog = std::make_shared<DialogMacroEditor>(macroManager, index);
    keepDialog(dialog, &IMainViewControllerQ3::dialogMacroEditor);
    dialog->Tag = index;
    // The editor's page writes fall inside this stop; its result is not needed:
    // Save and OK stored the macro in the shared manager already.
    withPollingStopped([&] { dialog->runFromMainWindow(true); });
    // Done whatever way the editor was closed, as the macro names shown in the rows may have
    // changed.
    reloadKeepingSelection(*remapMacroList, remapMacroIndexSet);
}

void PanelRemapController::reloadKeepingSelection(RemapTableView& table,
                                                  const std::vector<int>& rows) {
    // The order counts: new entries first, then the reload, then the selection. Rows are selected
    // again by number, so they mean the same entries as long as the refill gives the same rows.
    LoadKeyMapData();
    table.reloadData();
    table.selectRowIndexes(rows);
    table.resizeTableViewColumn();
}

void PanelRemapController::keepDialog(std::shared_ptr<ThemedDialog> dialog,
                                      std::shared_ptr<ThemedDialog> IMainViewControllerQ3::*field) {
    // The main window keeps it too: it closes the text entry when the keyboard is lost.
    if (IMainViewControllerQ3* main = IMainViewControllerQ3::current()) {
        // The member pointer says which of the main window's dialog slots to fill, so one helper
        // serves all three kinds of dialog.
        main->*field = dialog;
    }
    // Moved last, after the main window has taken its share. It also releases this controller's
    // hold on the dialog opened before.
    openedDialog = std::move(dialog);
}

}  // namespace kalvero::q3
