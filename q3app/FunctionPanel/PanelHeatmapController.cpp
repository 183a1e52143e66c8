/*
 * Shows a ranking of key-press counts with their total, and lets the user clear the counters or
 * open a preview. initControler and the reset have the keyboard entry re-read its counters;
 * Update_KeyCount then builds the rows from that entry and hands them to the table's model. The
 * user's row selection is kept apart from the table in indexSet_, so that it outlives a reload.
 * keepSelection records it and restoreSelection puts it back, with restoring_ telling the panel's
 * own selection changes from the user's.
 */
#include "q3app/FunctionPanel/PanelHeatmapController.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QItemSelectionModel>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTTableView.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"
#include "q3app/FunctionPanel/DashboardLayout.h"
#include "q3app/FunctionPanel/HeatmapRankModel.h"
#include "q3app/FunctionPanel/IPanelHost.h"
#include "q3app/FunctionPanel/MainWindowPanelHost.h"

namespace kalvero::q3 {

namespace {

constexpr double kCellFontSize = 10.5;
constexpr double kSmallestFontSize = 6.0;
constexpr double kFontStep = 0.1;
constexpr double kCellPadding = 8.0;
constexpr int kClearCountersRequest = 7;
// The last column takes what is left beside the scroll bar.
constexpr int kColumnWidths[] = {44, 92, 92, 74};

}  // namespace

// The own host has to exist before mainController_ takes its pointer; the order of the
// declarations in the class ensures that.
PanelHeatmapController::PanelHeatmapController(QWidget* pane, IPanelHost* mainController)
    : view_(DashboardLayout::view(pane)),
      ownHost_(mainController == nullptr ? std::make_unique<MainWindowPanelHost>() : nullptr),
      mainController_(mainController != nullptr ? mainController : ownHost_.get()) {
    viewDidLoad();
}

PanelHeatmapController::~PanelHeatmapController() {
    DashboardLayout::deleteView(view_);
}

void PanelHeatmapController::viewDidLoad() {
    const int m = DashboardLayout::kMargin;
    heatmapTitleLabel = DashboardLayout::title(view_);
    keystrokeLabel = DashboardLayout::label(view_, QRect(m, 48, 150, 24));
    keyCountLabel = DashboardLayout::label(
        view_, QRect(m + 150, 44, DashboardLayout::kContentWidth - 150, 0), 20);
    keyCountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    keyCountList = platform::makeChild<ZTTableView>(view_.data());
    keyCountList->setGeometry(m, 84, DashboardLayout::kContentWidth, 150);
    model_ = platform::makeChild<HeatmapRankModel>(keyCountList, *keyCountList);
    keyCountList->setModel(model_);
    keyCountList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    keyCountList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    keyCountList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keyCountList->verticalHeader()->setDefaultSectionSize(20);
    keyCountList->horizontalHeader()->setStretchLastSection(true);
    for (int column = 0; column < HeatmapRankModel::ColumnCount; ++column) {
        // kColumnWidths needs an entry for each column below ColumnCount, or this reads past its
        // end. The last width is overridden by the stretch set above.
        keyCountList->setColumnWidth(column, kColumnWidths[column]);
        keyCountList->headerCell(column)->isCentering = true;
    }
    // Connected after setModel, because setModel gives the view a new selection model; a
    // connection made to an earlier one would miss the user's clicks.
    connect(keyCountList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { keepSelection(); });

    // Two equal buttons share the width with a gap of 10 between them: a content width of 310
    // would give 150 each.
    const int buttonWidth = (DashboardLayout::kContentWidth - 10) / 2;
    buttonPreview_HeatMap = DashboardLayout::button(view_, QRect(m, 242, buttonWidth, 28));
    keyCountResetButton =
        DashboardLayout::button(view_, QRect(m + buttonWidth + 10, 242, buttonWidth, 28));
    connect(buttonPreview_HeatMap, &QAbstractButton::clicked, this,
            [this] { previewButton_Click(); });
    connect(keyCountResetButton, &QAbstractButton::clicked, this,
            [this] { keyCountResetButton_Click(); });

    heatmapTitleLabel->setStringValue(Theme::localized("HeatmapHeatmap"));
    keystrokeLabel->setStringValue(Theme::localized("HeatmapKeystrokes"));
    keyCountLabel->setStringValue(QString());
    buttonPreview_HeatMap->setText(Theme::localized("HeatmapExportImage"));
    keyCountResetButton->setText(Theme::localized("HeatmapReset"));
}

std::shared_ptr<KeyboardEntryQ3> PanelHeatmapController::keyboard() const {
    return std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
}

const std::vector<KeyRankEntry>& PanelHeatmapController::dispKeyrank() const {
    return model_->rows();
}

void PanelHeatmapController::initControler() {
    const auto entry = keyboard();
    // A failed read leaves the ranking, the total and the picture as they were.
    if (entry == nullptr || entry->Q3_UpdateHeatmap(Q3_MemorySurface::RAM) != AppError::NoError) {
        return;
    }
    redrawKeyboardView();
    Update_KeyCount();
}

void PanelHeatmapController::redrawKeyboardView() {
    // The selection and per-key overlays lie over the picture and repaint with it.
    if (keyboardView_ != nullptr) {
        keyboardView_->update();
    }
}

void PanelHeatmapController::Update_KeyCount() {
    const auto entry = keyboard();
    if (entry == nullptr) {
        return;
    }
    std::uint64_t total = 0;
    std::vector<KeyRankEntry> rows =
        KeyRankEntry::makeRanking(*entry, AppParam::keymapDispSurface, total);
    // The total is set before the comparison, so it is refreshed even when the rows are left
    // alone.
    keyCountLabel->setStringValue(QString::fromStdString(KeyRankEntry::countText(total)));
    // Equal rankings skip the reload, which leaves the table and its selection undisturbed on
    // repeated calls.
    if (KeyRankEntry::sameRanking(rows, model_->rows())) {
        return;
    }
    model_->reload(std::move(rows));
    restoreSelection();
}

// Runs on each change of the table's selection. A selection with rows replaces the kept one; an
// empty one is undone by selecting the kept rows again.
void PanelHeatmapController::keepSelection() {
    if (restoring_) {
        return;
    }
    std::set<int> proposed;
    for (const QModelIndex& index : keyCountList->selectionModel()->selectedRows()) {
        proposed.insert(index.row());
    }
    if (!proposed.empty()) {
        indexSet_ = std::move(proposed);
        return;
    }
    // A click where no row is never clears the selection.
    restoreSelection();
}

// The kept numbers are positions in the ranking, not keys: with row 0 kept, whichever key ranks
// first after a reload is selected. Rows beyond the present end are skipped but stay in indexSet_.
// With {1, 9} kept and five rows, row 1 is selected, and row 9 comes back once the ranking is long
// enough and is reloaded.
void PanelHeatmapController::restoreSelection() {
    // select() below emits selectionChanged at once, which calls keepSelection. Without the flag
    // that call would shrink indexSet_ to the rows present now, or, with none selected, come back
    // here.
    restoring_ = true;
    QItemSelection selection;
    for (const int row : indexSet_) {
        if (row < model_->rowCount()) {
            selection.select(model_->index(row, 0),
                             model_->index(row, HeatmapRankModel::ColumnCount - 1));
        }
    }
    keyCountList->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    restoring_ = false;
}

void PanelHeatmapController::keyCountResetButton_Click() {
    const auto entry = keyboard();
    // A result of 0 from the message box ends the reset before anything is sent.
    if (entry == nullptr || AppUtil::messageBox("HeatmapAreYouWantToReset", "OK", "Cancel") == 0) {
        return;
    }
    IMainViewController* window = AppParam::mainController;
    // Polling stays stopped from the clear request to the end of the re-read, so the two requests
    // run as one sequence.
    if (window != nullptr) {
        window->stopDevicePolling();
    }
    // A failed clear or re-read is not reported: the ranking shows what the
    // model's copy holds.
    entry->CMD_GeneralRequest(kClearCountersRequest);
    entry->Q3_UpdateHeatmap(Q3_MemorySurface::RAM);
    if (window != nullptr) {
        window->startDevicePolling();
    }
    redrawKeyboardView();
    Update_KeyCount();
}

void PanelHeatmapController::previewButton_Click() {
    mainController_->runDialogPreview(AppParam::PreviewMode::Heatmap);
}

// Tries sizes from 105 tenths down to 61 and takes the first that fits. The smallest size is
// returned without measuring, so a long text may still be wider than its cell. A column 44 wide
// leaves 36 for the text.
QFont PanelHeatmapController::adjustFontSizeForCell(const QString& text, double columnWidth) {
    const double available = columnWidth - kCellPadding;
    // Whole tenths, so that repeated steps do not drift below a size.
    for (int tenths = static_cast<int>(kCellFontSize * 10); tenths > kSmallestFontSize * 10;
         tenths -= static_cast<int>(kFontStep * 10)) {
        const QFont font = platform::UiFont::system(tenths / 10.0);
        // Empty text takes the largest size at once, even in a column narrower than the padding,
        // where the available width is negative.
        if (text.isEmpty() || QFontMetricsF(font).horizontalAdvance(text) <= available) {
            return font;
        }
    }
    return platform::UiFont::system(kSmallestFontSize);
}

}  // namespace kalvero::q3
