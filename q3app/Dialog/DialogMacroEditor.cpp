/*
 * Edits a private copy of one macro, editmacro_, and hands it to the manager only on saving. List
 * rows match the macro's words one to one, followed by an end row that serves as the insertion
 * point behind the last event. Menu commands and recording both change the copy first, then reload
 * the list and the count of free slots, then move the selection. While recording, KeyCapture calls
 * the key handlers, which add events with the pauses between them until the button or a full macro
 * stops it.
 */
#include "q3app/Dialog/DialogMacroEditor.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStandardItemModel>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTEditMode.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTRadioButton.h"
#include "CommonSource/Controls/ZTTableView.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/Logger.h"
#include "platform/core/Clock.h"
#include "platform/ui/KeyCapture.h"
#include "platform/ui/MacKeyCode.h"
#include "platform/ui/Placement.h"
#include "platform/ui/QtChild.h"
#include "q3app/Dialog/DialogFrame.h"
#include "q3app/Dialog/DialogKeys.h"
#include "q3app/Dialog/DialogMacroEditorEvent.h"
#include "q3app/Dialog/MacroParamManager.h"

namespace kalvero {
namespace {

constexpr int kEditorWidth = 480;
constexpr int kEditorHeight = 580;
constexpr int kEditorMargin = DialogFrame::kMargin;
constexpr int kNameTop = 56;
constexpr int kEditorRowHeight = 28;
constexpr int kEditorCaptionWidth = 110;
constexpr int kListTop = 126;
constexpr int kListHeight = 270;
constexpr int kDelayTop = 410;
constexpr int kCommandTop = 450;
constexpr int kNameMode = 16;
constexpr int kEditorNameLength = 16;
constexpr double kBelowOpenerTop = 80;
// The pause put between press and release of a key added by hand, and between events when the
// fixed delay is chosen.
constexpr std::uint16_t kFifteenMs = 15;
// Usages from here up are stored with the media event types instead of the plain key types.
constexpr std::uint16_t kFirstConsumerUsage = 0x4000;
// Mac virtual key codes, the form in which MacKeyCode::of() reports a key.
constexpr int kDeleteKey = 51;
constexpr int kForwardDeleteKey = 117;
// A pause longer than the keyboard's longest delay is recorded as that delay.
constexpr double kLongestPause = 30.0;
// Passed to runEventEditor() when an existing delay is changed; adding passes 0.
constexpr int kEventEditorEdit = 1;

bool isDelay(std::uint16_t word) {
    // A zero word is an empty slot, as pushCapture() clears a macro by filling it with zeros, so
    // it must not pass for a delay.
    return MacroParam::eventTypeOf(word) == MacroEventType::delay && word != 0;
}

MacroEventDelayUnit unitOf(std::uint16_t word) {
    // The low ten bits hold the time; either of the two bits above them marks seconds.
    return (word & 0x0C00) != 0 ? MacroEventDelayUnit::sec : MacroEventDelayUnit::ms;
}

// Name fields keep inner blanks; only blanks and tabs at the ends go.
std::string trimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    // Without this, substr() would be called with npos and throw. Otherwise "  a b " has its first
    // character at 2 and its last at 4, which gives the three characters "a b".
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// The manager must not be null, and editmacro_ is copied through manager_ because the parameter
// has been moved from by then; this needs manager_ to be declared before editmacro_. The icons are
// made after the layout since they take the capture button's width.
DialogMacroEditor::DialogMacroEditor(std::shared_ptr<MacroParamManager> manager, int selectIndex)
    : ThemedDialog(QSize(kEditorWidth, kEditorHeight)),
      clock([] { return platform::Clock::now(); }),
      frame_(std::make_unique<DialogFrame>(window(), QSize(kEditorWidth, kEditorHeight),
                                           Theme::localized("OK"),
                                           Theme::localized("MacroEditorClose"))),
      manager_(std::move(manager)),
      targetMacroIndex_(selectIndex),
      editmacro_(manager_->copyMacro(selectIndex)) {
    buildLayout();
    createCaptureIcon();
    captureStartButton->setText(Theme::localized("MacroEditorStartCapture"));
    captureStartButton->setImage(iconCaptureStart_);
    createMenu();
    macroListView->isDrawShowMenuBorder = false;
    macroListView->menu = menu_.get();
    initController();
}

DialogMacroEditor::~DialogMacroEditor() = default;

void DialogMacroEditor::buildLayout() {
    baseView = frame_->baseView;
    closeButton = frame_->closeButton;
    okButton = frame_->okButton;
    cancelButton = frame_->cancelButton;
    titleLabel = frame_->titleLabel;
    titleLabel->setText(Theme::localized("MacroEditorTitle"));
    QObject::connect(okButton, &QAbstractButton::clicked, this, [this] { pushOK(); });
    QObject::connect(cancelButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    QObject::connect(closeButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    setKeyButtons(okButton, cancelButton);

    nameEditLabel = frame_->makeLabel(
        QRect(kEditorMargin, kNameTop, kEditorCaptionWidth, kEditorRowHeight), 13);
    nameEditLabel->setText(Theme::localized("MacroEditorMacroName"));
    nameEditText = platform::makeChild<ZTEditMode>(baseView);
    nameEditText->setGeometry(kEditorMargin + kEditorCaptionWidth, kNameTop,
                              kEditorWidth - 2 * kEditorMargin - kEditorCaptionWidth,
                              kEditorRowHeight);
    nameEditText->setEditable(true);
    nameEditText->setSelectable(true);
    nameEditText->editMode = kNameMode;
    nameEditText->checkMultibyte = false;
    nameEditText->maxChar = kEditorNameLength;
    // On opening, the focus still ends up in the list: nothing is selected then, so
    // reloadMacroListView() moves it there.
    nameEditText->setFocus();

    const int half = (kEditorWidth - 2 * kEditorMargin) / 2;
    eventViewLabel = frame_->makeLabel(QRect(kEditorMargin, kListTop - 26, half, 22), 13);
    eventViewLabel->setText(Theme::localized("MacroEditorEventView"));
    eventRestCount = frame_->makeLabel(QRect(kEditorMargin + half, kListTop - 26, half, 22), 13);
    eventRestCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    buildList();

    delayLabel = frame_->makeLabel(QRect(kEditorMargin, kDelayTop, 90, 24), 13);
    delayLabel->setText(Theme::localized("MacroEditorEventDelay"));
    const char* radioKeys[] = {"MacroEditorEventDelayAsRecorded", "MacroEditorEventDelayFixed",
                               "MacroEditorEventDelayNoDelay"};
    ZTRadioButton* radios[3] = {};
    // (480 - 48 - 90) / 3 = 114, so the radios start at 114, 228 and 342 and end at the right
    // margin, 456.
    const int radioWidth = (kEditorWidth - 2 * kEditorMargin - 90) / 3;
    for (int i = 0; i < 3; ++i) {
        radios[i] = platform::makeChild<ZTRadioButton>(baseView);
        radios[i]->setGeometry(kEditorMargin + 90 + i * radioWidth, kDelayTop, radioWidth, 24);
        radios[i]->setText(Theme::localized(radioKeys[i]));
        // The lambda needs its own copy of the pointer, as the array is gone once this method
        // returns.
        ZTRadioButton* radio = radios[i];
        QObject::connect(radio, &QAbstractButton::clicked, this,
                         [this, radio] { pushDelayRadio(radio); });
    }
    eventDelayNormalRadio = radios[0];
    eventDelayFixedRadio = radios[1];
    eventDelayNoRadio = radios[2];

    // Three buttons with two gaps of 12: (480 - 48 - 24) / 3 = 136, starting at 24, 172 and 320.
    const int commandWidth = (kEditorWidth - 2 * kEditorMargin - 24) / 3;
    const auto command = [&](int column, const char* key, std::function<void()> action) {
        auto* button = platform::makeChild<ZTButton>(baseView);
        button->setGeometry(kEditorMargin + column * (commandWidth + 12), kCommandTop, commandWidth,
                            DialogFrame::kButtonHeight);
        button->setText(Theme::localized(key));
        // A click leaves the keyboard focus where it was, so the list keeps it when a command is
        // pressed.
        button->setFocusPolicy(Qt::NoFocus);
        button->isDarkMode = Theme::isDark();
        QObject::connect(button, &QAbstractButton::clicked, this, std::move(action));
        return button;
    };
    captureStartButton = command(0, "MacroEditorStartCapture", [this] { pushCapture(); });
    saveButton = command(1, "MacroEditorMacroSave", [this] { pushMacroSave(); });
    undoButton = command(2, "MacroEditorMacroRevert", [this] { pushMacroUndo(); });
}

void DialogMacroEditor::buildList() {
    macroListView = platform::makeChild<ZTTableView>(baseView);
    macroListView->setGeometry(kEditorMargin, kListTop, kEditorWidth - 2 * kEditorMargin,
                               kListHeight);
    model_ = platform::makeChild<QStandardItemModel>(macroListView);
    model_->setColumnCount(1);
    macroListView->setModel(model_);
    macroListView->horizontalHeader()->hide();
    macroListView->horizontalHeader()->setStretchLastSection(true);
    macroListView->verticalHeader()->hide();
    macroListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows may be selected at once; deleting and editing delays work on the whole
    // selection.
    macroListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    macroListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    macroListView->isDarkMode = Theme::isDark();
    // Sends the list's key presses to keyDownTableView().
    macroListView->customDelegate = this;
    QObject::connect(macroListView, &QAbstractItemView::doubleClicked, this,
                     [this] { listDoubleClicked(); });
}

// Runs last in construction, when the controls and the model exist. Pauses are recorded as they
// were until another radio is chosen.
void DialogMacroEditor::initController() {
    nameEditText->setStringValue(QString::fromStdString(editmacro_.name));
    reloadMacroListView();
    eventDelayNormalRadio->setChecked(true);
    eventDelayFixedRadio->setChecked(false);
    eventDelayNoRadio->setChecked(false);
    updateEventRestCount();
}

void DialogMacroEditor::createMenu() {
    // The menu has no parent and belongs to this dialog; the list holds a plain pointer, which
    // pushCapture() takes away and gives back.
    menu_ = std::make_unique<QMenu>();
    QMenu* add = menu_->addMenu(Theme::localized("MacroEditorPopupMenuAdd"));
    addMenuItem = add->menuAction();
    addEventMenuItem = add->addAction(Theme::localized("MacroEditorPopupMenuAddEvent"), this,
                                      [this] { addKeyEvent(); });
    addWaitMenuItem = add->addAction(Theme::localized("MacroEditorPopupMenuAddWait"), this,
                                     [this] { addDelayEvent(); });
    editMenuItem = menu_->addAction(Theme::localized("MacroEditorPopupMenuEdit"), this,
                                    [this] { editEvent(); });
    deleteMenuItem = menu_->addAction(Theme::localized("MacroEditorPopupMenuDelete"), this,
                                      [this] { deleteEvent(); });
    // The items' states are worked out each time the menu opens, so changes to the macro need not
    // update them.
    QObject::connect(menu_.get(), &QMenu::aboutToShow, this, [this] { menuWillOpen(); });
}

void DialogMacroEditor::createCaptureIcon() {
    iconCaptureStop_ = QImage(32, 12, QImage::Format_ARGB32_Premultiplied);
    iconCaptureStop_.fill(Qt::transparent);
    {
        QPainter painter(&iconCaptureStop_);
        const QColor blue(0, 128, 255);
        painter.fillRect(QRect(10, 0, 4, 12), blue);
        painter.fillRect(QRect(18, 0, 4, 12), blue);
    }
    iconCaptureStart_ = QImage(32, 12, QImage::Format_ARGB32_Premultiplied);
    iconCaptureStart_.fill(Qt::transparent);
    {
        QPainter painter(&iconCaptureStart_);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 59, 48));
        // The disc spans x 10 to 22, the same as the two bars of the stop icon, so the picture
        // stays in place when the button toggles.
        painter.drawEllipse(QRectF(10, 0, 12, 12));
    }
    // The button centres its picture: as wide as the button, the icon stands
    // at its left end, clear of the title.
    const auto atLeft = [this](const QImage& icon) {
        QImage wide(captureStartButton->width(), icon.height(),
                    QImage::Format_ARGB32_Premultiplied);
        wide.fill(Qt::transparent);
        QPainter painter(&wide);
        painter.drawImage(QPoint(0, 0), icon);
        return wide;
    };
    iconCaptureStop_ = atLeft(iconCaptureStop_);
    iconCaptureStart_ = atLeft(iconCaptureStart_);
}

int DialogMacroEditor::rowCount() const {
    // Counts the end row as well, so it is at least 1 and an event row is always below rowCount()
    // - 1.
    return editmacro_.getEventRecordsCount() + 1;
}

void DialogMacroEditor::reloadMacroListView() {
    const int count = editmacro_.getEventRecordsCount();
    // Resizing keeps the rows that remain, along with their selection and items; just the new rows
    // need an item below.
    model_->setRowCount(count + 1);
    const QColor keyColour =
        Theme::color(AppParam::ButtonEnableTitleColorLight, AppParam::ButtonEnableTitleColorDark);
    for (int row = 0; row <= count; ++row) {
        // The bounds test comes first because the end row has no word behind it.
        const bool delay = row < count && isDelay(editmacro_.macroArray[row]);
        QStandardItem* item = model_->item(row);
        if (item == nullptr) {
            // The model takes ownership of the released item.
            model_->setItem(row, std::make_unique<QStandardItem>().release());
            item = model_->item(row);
        }
        item->setText(row < count ? QString::fromStdString(editmacro_.getEventText(row))
                                  : Theme::localized("MacroEditorEventEnd"));
        item->setForeground(delay ? Theme::color(AppParam::MacroDelayText) : keyColour);
    }
    // Happens on first filling, and when the selected rows were cut off by a shorter macro. The
    // end row is chosen so that the next event is appended.
    if (selectedRows().empty()) {
        selectRow(count);
        macroListView->scrollTo(model_->index(count, 0));
        macroListView->setFocus();
    }
}

void DialogMacroEditor::updateEventRestCount() {
    // Slots are counted, not keys: a key added from the menu uses three of them.
    const int left = manager_->getEventCountMax() - editmacro_.getEventRecordsCount();
    // The number goes in as text: the translation is never a format.
    eventRestCount->setText(
        Theme::localized("MacroEditorEventLeft").replace("%d", QString::number(left)));
}

int DialogMacroEditor::selectedRow() const {
    const QModelIndex current = macroListView->selectionModel()->currentIndex();
    // The current row can be one that is no longer selected, for example after it was toggled off;
    // then the lowest selected row in the list stands in, or -1 when there is none.
    if (current.isValid() && macroListView->selectionModel()->isRowSelected(current.row())) {
        return current.row();
    }
    const std::vector<int> rows = selectedRows();
    return rows.empty() ? -1 : rows.back();
}

std::vector<int> DialogMacroEditor::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : macroListView->selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    // Qt gives no promise of row order. editEvent() finds neighbouring rows and deleteEvent()
    // works backwards on the strength of this sorting.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DialogMacroEditor::selectRow(int row, bool extend) {
    // Callers may pass a row beyond the end after a deletion. The range is valid because the end
    // row exists once the list has been loaded.
    row = std::clamp(row, 0, model_->rowCount() - 1);
    const auto flags =
        (extend ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) |
        QItemSelectionModel::Rows;
    // The row also becomes the current one, which is what selectedRow() returns first.
    macroListView->selectionModel()->setCurrentIndex(model_->index(row, 0), flags);
}

void DialogMacroEditor::selectAfterChange(int row, int rowsBefore) {
    // Keeps the selection on the same entry when events went in before it: with 5 rows, row 2
    // selected and a key of three events added, there are 8 rows and row 5 is selected. rowsBefore
    // must be taken before the change.
    selectRow(row + (rowCount() - rowsBefore));
}

void DialogMacroEditor::menuWillOpen() {
    const int count = editmacro_.getEventRecordsCount();
    const int most = manager_->getEventCountMax();
    for (QAction* item :
         {addMenuItem, addEventMenuItem, addWaitMenuItem, editMenuItem, deleteMenuItem}) {
        // Starts from a clean state, since the checks below mostly switch items off and one path
        // returns early.
        item->setEnabled(true);
    }
    // A key takes three slots: its press, 15 ms and its release.
    addEventMenuItem->setEnabled(count < most - 2);
    // A delay takes one slot, so the submenu stays usable until the macro is completely full; this
    // covers the wait item too.
    addMenuItem->setEnabled(count != most);
    const std::vector<int> rows = selectedRows();
    // The end row alone is no event. Together with others it is allowed, and the commands skip it.
    if (rows.empty() || (rows.size() == 1 && rows.front() == count)) {
        editMenuItem->setEnabled(false);
        deleteMenuItem->setEnabled(false);
        return;
    }
    // Keys cannot be edited, so at least one delay must be among the selected rows.
    editMenuItem->setEnabled(std::any_of(rows.begin(), rows.end(), [&](int row) {
        return row < count && isDelay(editmacro_.macroArray[row]);
    }));
}

// Runs the nested editor and returns it so that the caller can still read the chosen values after
// its window has closed; null means it was not confirmed. The member holds it just for the length
// of the run.
std::unique_ptr<DialogMacroEditorEvent> DialogMacroEditor::runEventEditor(
    MacroEventType type, std::optional<std::uint16_t> time, std::optional<MacroEventDelayUnit> unit,
    int mode) {
    eventEditor_ = std::make_unique<DialogMacroEditorEvent>(
        type, time, unit, static_cast<DialogMacroEditorEvent::EventMode>(mode));
    const QRectF mine = platform::Placement::frame(*window());
    const QSizeF size = eventEditor_->window()->frameGeometry().size();
    // Centred horizontally on this window, with the height placed 80 short of this window's y plus
    // its height.
    eventEditor_->initPosition =
        QPointF(mine.x() + mine.width() / 2 - size.width() / 2,
                mine.y() + mine.height() - size.height() - kBelowOpenerTop);
    const int code = eventEditor_->runModal();
    eventEditor_->closeWindow();
    std::unique_ptr<DialogMacroEditorEvent> editor = std::move(eventEditor_);
    return code == 1 ? std::move(editor) : nullptr;
}

void DialogMacroEditor::addKeyEvent() {
    // Events go in before the selected row; on the end row this appends. Without a selection they
    // go to the top.
    const int at = std::max(selectedRow(), 0);
    const int rowsBefore = rowCount();
    const auto editor = runEventEditor(MacroEventType::down, std::nullopt, std::nullopt, 0);
    if (!editor) {
        return;
    }
    const std::uint16_t usage = editor->getSelectKeyUsage();
    const bool media = usage >= kFirstConsumerUsage;
    // Each insertion moves the later events down, so the rising positions give press, pause,
    // release in playing order.
    editmacro_.insertEvent(media ? MacroEventType::mediadown : MacroEventType::down, usage, at);
    editmacro_.insertEvent(MacroEventType::delay, kFifteenMs, at + 1);
    editmacro_.insertEvent(media ? MacroEventType::mediaup : MacroEventType::up, usage, at + 2);
    updateEventRestCount();
    reloadMacroListView();
    selectAfterChange(at, rowsBefore);
}

void DialogMacroEditor::addDelayEvent() {
    const int at = std::max(selectedRow(), 0);
    const int rowsBefore = rowCount();
    const auto editor =
        runEventEditor(MacroEventType::delay, std::uint16_t{30}, MacroEventDelayUnit::ms, 0);
    if (!editor) {
        return;
    }
    // Inserts a slot with a provisional 15 ms, which the next call overwrites with the chosen unit
    // and time.
    editmacro_.insertEvent(MacroEventType::delay, kFifteenMs, at);
    editmacro_.setDelayEvent(at, editor->getDelayUnit(), editor->getDelayTime());
    updateEventRestCount();
    reloadMacroListView();
    selectAfterChange(at, rowsBefore);
}

void DialogMacroEditor::editEvent() {
    const std::vector<int> rows = selectedRows();
    const int current = selectedRow();
    // These values are shown if no delay is found in the selection.
    std::uint16_t time = 0;
    MacroEventDelayUnit unit = MacroEventDelayUnit::ms;
    // Runs of consecutive rows: the one holding the current row is read from
    // that row down the list, the others from their last row up; the last run
    // with a delay gives the values shown.
    for (std::size_t start = 0; start < rows.size();) {
        std::size_t end = start + 1;
        // Rows 1, 2, 5 and 6 split into the runs 1-2 and 5-6; end stops one past the run's last
        // row.
        while (end < rows.size() && rows[end] == rows[end - 1] + 1) {
            ++end;
        }
        std::vector<int> run(rows.begin() + static_cast<long>(start),
                             rows.begin() + static_cast<long>(end));
        // With row 5 current, the first run is read as 2, 1 and the second as 5, 6. If rows 2 and
        // 5 are both delays, row 5 supplies the values because its run comes later.
        if (rows[start] != current) {
            std::reverse(run.begin(), run.end());
        }
        for (const int row : run) {
            // Guards the end row, whose number can lie just past the array when all slots are
            // used.
            if (static_cast<std::size_t>(row) < editmacro_.macroArray.size() &&
                isDelay(editmacro_.macroArray[row])) {
                time = editmacro_.macroArray[row] & 0x3FF;
                unit = unitOf(editmacro_.macroArray[row]);
                // Ends this run only; a later run may still replace the values.
                break;
            }
        }
        start = end;
    }
    const auto editor = runEventEditor(MacroEventType::delay, time, unit, kEventEditorEdit);
    if (!editor) {
        return;
    }
    const std::uint16_t word =
        MacroParam::delayWord(editor->getDelayUnit(), editor->getDelayTime());
    const int count = editmacro_.getEventRecordsCount();
    // All selected delays get the same word while keys among them stay as they are. No row is
    // added or removed, so the row numbers remain valid for restoring the selection.
    for (const int row : rows) {
        if (row < count && isDelay(editmacro_.macroArray[row])) {
            editmacro_.macroArray[row] = word;
        }
    }
    updateEventRestCount();
    reloadMacroListView();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The first row clears the old selection and the others extend it, which leaves the last
        // one current.
        selectRow(rows[i], i > 0);
    }
}

void DialogMacroEditor::listDoubleClicked() {
    const int row = selectedRow();
    if (row < 0) {
        return;
    }
    // Reduces a multiple selection to the row being edited.
    selectRow(row);
    if (row >= editmacro_.getEventRecordsCount() || !isDelay(editmacro_.macroArray[row])) {
        return;
    }
    const std::uint16_t word = editmacro_.macroArray[row];
    const auto editor = runEventEditor(MacroEventType::delay, std::uint16_t(word & 0x3FF),
                                       unitOf(word), kEventEditorEdit);
    if (!editor) {
        return;
    }
    // Replaces a word in place, so the number of free slots does not change.
    editmacro_.setDelayEvent(row, editor->getDelayUnit(), editor->getDelayTime());
    reloadMacroListView();
}

void DialogMacroEditor::deleteEvent() {
    const int row = selectedRow();
    const int count = editmacro_.getEventRecordsCount();
    if (row < 0 || row > count) {
        return;
    }
    std::vector<int> rows = selectedRows();
    // From the bottom up, because a removal shifts the rows after it: with 2 and 4 selected,
    // removing 2 first would turn 4 into 3.
    std::reverse(rows.begin(), rows.end());
    for (const int selected : rows) {
        // Leaves out the end row; count is the number before deletion, which still fits as the
        // rows are handled in falling order.
        if (selected < count) {
            editmacro_.removeEvent(selected);
        }
    }
    // A press or release whose partner went goes too.
    editmacro_ = editmacro_.repairKeyUpAndDownEvent();
    updateEventRestCount();
    reloadMacroListView();
    // The repair can remove more than was selected, so row may now lie past the end; selectRow()
    // then takes the end row.
    selectRow(row);
}

void DialogMacroEditor::keyDownTableView(const QKeyEvent& event) {
    const std::optional<int> code = platform::MacKeyCode::of(event);
    // A key without a Mac code gives an empty optional, which equals neither constant.
    if (code == kDeleteKey || code == kForwardDeleteKey) {
        deleteEvent();
    }
}

void DialogMacroEditor::pushDelayRadio(ZTRadioButton* sender) {
    if (sender != eventDelayNormalRadio && sender != eventDelayFixedRadio &&
        sender != eventDelayNoRadio) {
        return;
    }
    // Sets all three by hand, so the clicked radio also stays on when it was on already.
    for (ZTRadioButton* radio : {eventDelayNormalRadio, eventDelayFixedRadio, eventDelayNoRadio}) {
        radio->setChecked(radio == sender);
    }
}

// Returns true when a changed macro was given to the manager and a keyboard entry was there to
// receive it, whatever the apply step reported. Without a keyboard the manager still keeps the
// macro, but nothing counts as unsent.
bool DialogMacroEditor::saveMacro() {
    editmacro_.name = trimBlanks(nameEditText->text().toStdString());
    // Compared after trimming, so blanks added around the name alone are no change.
    if (editmacro_.isEqualMacro(*manager_->getMacro(targetMacroIndex_))) {
        return false;
    }
    manager_->setMacro(targetMacroIndex_, editmacro_);
    const auto keyboard = DialogKeys::keyboard();
    if (!keyboard) {
        return false;
    }
    if (manager_->applyMacroToKeyboard(*keyboard) != AppError::NoError) {
        KALVERO_LOG_INFO("Error: applyMacroToKeyboard");
    }
    return true;
}

void DialogMacroEditor::pushMacroSave() {
    if (saveMacro()) {
        DialogKeys::markSettingsChanged();
    }
}

void DialogMacroEditor::pushOK() {
    // Saving comes before the run ends; the result is 1 even when nothing had changed.
    pushMacroSave();
    endModal(1);
    isWindowClose_ = true;
}

void DialogMacroEditor::pushCancel() {
    endModal(0);
    // Stops the key handlers from changing the macro if key events still arrive while the window
    // goes away.
    isWindowClose_ = true;
}

void DialogMacroEditor::pushMacroUndo() {
    // Goes back to the manager's copy, that is, to the last save and not to the state on opening.
    editmacro_ = manager_->copyMacro(targetMacroIndex_);
    nameEditText->setStringValue(QString::fromStdString(editmacro_.name));
    reloadMacroListView();
    updateEventRestCount();
}

// ---- Recording

void DialogMacroEditor::setEditingEnabled(bool enabled) {
    // The capture button is left out, since it has to stay usable to stop the recording.
    for (QWidget* control : std::initializer_list<QWidget*>{
             nameEditText, okButton, cancelButton, closeButton, eventDelayNormalRadio,
             eventDelayFixedRadio, eventDelayNoRadio, saveButton, undoButton}) {
        control->setEnabled(enabled);
    }
}

// Both recordDelay() and the final normalizing read this; the radios are disabled while recording,
// so the choice cannot change in between.
MacroEventDelayType DialogMacroEditor::delayType() const {
    if (eventDelayNormalRadio->isChecked()) {
        return MacroEventDelayType::asrecorded;
    }
    return eventDelayFixedRadio->isChecked() ? MacroEventDelayType::fixed
                                             : MacroEventDelayType::nodelay;
}

void DialogMacroEditor::pushCapture() {
    // One method both starts and stops. Starting drops the events in the edited copy, while the
    // manager keeps its own until a save.
    if (!isCapturing_) {
        isCapturing_ = true;
        // Marks the next event as the first, which gets no pause before it.
        lastEventTime_.reset();
        std::fill(editmacro_.macroArray.begin(), editmacro_.macroArray.end(), 0);
        // The focus leaves the name field before that field is disabled.
        macroListView->setFocus();
        // The menu's commands would change the array while events are being added to it.
        macroListView->menu = nullptr;
        setEditingEnabled(false);
        reloadMacroListView();
        updateEventRestCount();
        pressKeyList_.clear();
        capture_ = std::make_unique<platform::KeyCapture>(*window(), *this);
        captureStartButton->setText(Theme::localized("MacroEditorStopCapture"));
        captureStartButton->setImage(iconCaptureStop_);
        return;
    }
    captureStartButton->setText(Theme::localized("MacroEditorStartCapture"));
    macroListView->menu = menu_.get();
    setEditingEnabled(true);
    // Cleared before normalizing, so the handlers ignore keys from here on.
    isCapturing_ = false;
    if (capture_) {
        // It may be delivering the key that ended the recording.
        capture_.release()->deleteLater();
    }
    captureStartButton->setImage(iconCaptureStart_);
    // The raw recording is tidied once at the end, by the delay choice; the rows may differ
    // afterwards, so list and count are refreshed.
    editmacro_ = editmacro_.normalizeEvent(delayType());
    reloadMacroListView();
    updateEventRestCount();
}

void DialogMacroEditor::keyDown(int keyCode) {
    // A held key repeats its press without a release in between; the list of held keys lets the
    // first one through and drops the repeats.
    if (isWindowClose_ || !isCapturing_ || !DialogKeys::keyName(keyCode) ||
        std::find(pressKeyList_.begin(), pressKeyList_.end(), keyCode) != pressKeyList_.end()) {
        return;
    }
    pressKeyList_.push_back(keyCode);
    const int at = std::max(selectedRow(), 0);
    const int rowsBefore = rowCount();
    addEventAndUpdateMacroListView(keyCode, true);
    // Adding the event may have filled the macro and stopped the recording, which rewrites the
    // rows, so the old position no longer applies. Otherwise an empty macro goes from 1 row to 2,
    // and the selection moves from 0 to 1, the end row again.
    if (isCapturing_) {
        selectAfterChange(at, rowsBefore);
    }
}

void DialogMacroEditor::keyUp(int keyCode) {
    if (isWindowClose_ || !isCapturing_ || !DialogKeys::keyName(keyCode)) {
        return;
    }
    const auto held = std::find(pressKeyList_.begin(), pressKeyList_.end(), keyCode);
    // The release of a key that was already down when recording began is not in the list; it is
    // recorded all the same, but must not be erased.
    if (held != pressKeyList_.end()) {
        pressKeyList_.erase(held);
    }
    const int at = std::max(selectedRow(), 0);
    const int rowsBefore = rowCount();
    addEventAndUpdateMacroListView(keyCode, false);
    if (isCapturing_) {
        selectAfterChange(at, rowsBefore);
    }
}

void DialogMacroEditor::flagsChanged(int keyCode, std::uint32_t modifierFlags) {
    // The function key is left out, as are keys without a label and keys that are not modifiers.
    if (isWindowClose_ || !isCapturing_ || keyCode == platform::MacKeyCode::kFunction ||
        !DialogKeys::keyName(keyCode) || !platform::KeyCapture::isModifierKey(keyCode)) {
        return;
    }
    // A modifier reports just a change of state: its bit is set after a press and clear after a
    // release.
    addEventAndUpdateMacroListView(
        keyCode, (modifierFlags & platform::KeyCapture::modifierBit(keyCode)) != 0);
}

void DialogMacroEditor::recordDelay(double seconds) {
    const MacroEventDelayType type = delayType();
    if (type == MacroEventDelayType::fixed) {
        editmacro_.addEvent(MacroEventType::delay, kFifteenMs, MacroEventDelayUnit::ms);
        return;
    }
    if (type == MacroEventDelayType::nodelay) {
        return;
    }
    // Clamped before it becomes a word: a pause over 30 s plays as 30 s.
    // Whole milliseconds, with room for the rounding of the clock's differences.
    const auto total =
        static_cast<long>(std::floor(std::clamp(seconds, 0.0, kLongestPause) * 1000 + 1e-6));
    const auto whole = static_cast<std::uint16_t>(total / 1000);
    const auto millis = static_cast<std::uint16_t>(total % 1000);
    // A pause of 2.345 s gives 2345, stored as 2 s followed by 345 ms, so one pause can take two
    // slots. One of 45 s becomes 30 s with no remainder, and one below 1 ms adds nothing.
    if (whole > 0) {
        editmacro_.addEvent(MacroEventType::delay, whole, MacroEventDelayUnit::sec);
    }
    if (whole <= 29 && millis > 0) {
        editmacro_.addEvent(MacroEventType::delay, millis, MacroEventDelayUnit::ms);
    }
}

void DialogMacroEditor::addEventAndUpdateMacroListView(int keyCode, bool keydown) {
    const MacroEventType type = keydown ? MacroEventType::down : MacroEventType::up;
    const std::uint16_t usage = DialogKeys::usageOfKeyCode(keyCode);
    // Read once and before the list is redrawn, so drawing time is not lost between two pauses.
    const double now = clock();
    const bool first = !lastEventTime_.has_value();
    if (!first) {
        // The pause goes in ahead of the event, because it passed before it.
        recordDelay(now - *lastEventTime_);
    }
    editmacro_.addEvent(type, usage, MacroEventDelayUnit::ms);
    reloadMacroListView();
    updateEventRestCount();
    macroListView->scrollToBottom();
    lastEventTime_ = now;
    if (!first) {
        // Comes last, as it may end the recording and replace the macro.
        makeRoomWhenFull();
    }
}

void DialogMacroEditor::makeRoomWhenFull() {
    if (editmacro_.getEventRecordsCount() < manager_->getEventCountMax()) {
        return;
    }
    // Delays at the end go, and a press whose release can no longer follow.
    for (int index = editmacro_.getEventRecordsCount() - 1; index >= 0; --index) {
        const MacroEventType type = MacroParam::eventTypeOf(editmacro_.macroArray[index]);
        if (type == MacroEventType::delay) {
            editmacro_.removeEvent(index);
            continue;
        }
        if (type == MacroEventType::down || type == MacroEventType::mediadown) {
            editmacro_.removeEvent(index);
            break;
        }
        if (type == MacroEventType::up || type == MacroEventType::mediaup) {
            break;
        }
    }
    // Acts as the stop, since recording is on whenever this is reached; called at any other time
    // it would start one and clear the macro.
    pushCapture();
}

void DialogMacroEditor::windowWillClose() {
    // The window can close in the middle of a recording. The capture refers to this window and
    // dialog, so it is given up before the base class goes on, and deleted later in case it is
    // still delivering a key.
    if (capture_) {
        capture_.release()->deleteLater();
    }
    ThemedDialog::windowWillClose();
}

}  // namespace kalvero
