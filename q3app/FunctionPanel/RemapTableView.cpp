/*
 * Builds a single-column list over RemapListModel and turns its selected rows into a drag carrying
 * a painted picture of the first row. User changes to the selection reach the data source through
 * reportSelection, while changes made by the code pass through selectRowIndexes, which holds
 * reportingSelection_ down so that they stay silent. A drag runs from startDrag through makeDrag,
 * which paints the picture, asks the data source for the payload and then announces the session.
 * The entry list and the data source belong to the owner, so a change to entry shows after
 * reloadData.
 */
#include "q3app/FunctionPanel/RemapTableView.h"

#include <QDrag>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ThinScrollBar.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"
#include "q3app/FunctionPanel/RemapListModel.h"
#include "q3app/FunctionPanel/RemapTableDataSource.h"

namespace kalvero::q3 {

namespace {

// The size of the system font the drag picture measures names in.
constexpr double kSystemFontSize = 13;
// Where the drag picture's centre sits relative to the pointer (x right, y up).
constexpr QPoint kDragImageOffset(92, -3);

}  // namespace

RemapTableView::RemapTableView(QWidget* parent)
    : ZTTableView(parent), model_(platform::makeChild<RemapListModel>(this)) {
    setModel(model_);
    horizontalHeader()->hide();
    // With the last section stretched, the single column would follow the view's width and the
    // width set by resizeTableViewColumn would not hold.
    horizontalHeader()->setStretchLastSection(false);
    // A minimum of 0 lets resizeTableViewColumn go below the style's own smallest section width,
    // down to the 6 of an empty list.
    horizontalHeader()->setMinimumSectionSize(0);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setAcceptDrops(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // A name longer than the list is wide ends in "…".
    setTextElideMode(Qt::ElideRight);
    styleScrollBar();
    setWordWrap(false);
    // This has to follow setModel, which gives the view a new selection model; a connection made
    // earlier would not hear this one.
    QObject::connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     [this] { reportSelection(); });
}

RemapTableView::~RemapTableView() = default;

void RemapTableView::styleScrollBar() {
    // The thin knob on the list's own ground.
    ThinScrollBar::apply(*verticalScrollBar(),
                         Theme::color(isDarkMode ? AppParam::TableViewBackColorDark
                                                 : AppParam::TableViewBackColorLight),
                         Theme::color(isDarkMode ? AppParam::TableViewHighlightColorDark
                                                 : AppParam::TableViewHighlightColorLight));
}

void RemapTableView::reportSelection() {
    if (reportingSelection_ && dataSource != nullptr) {
        dataSource->selectionChanged(*this, selectedRowIndexes());
    }
}

std::vector<int> RemapTableView::selectedRowIndexes() const {
    std::vector<int> rows;
    // Qt promises no order for selectedRows, so the numbers are sorted below; dragImageForRows
    // relies on that when it takes the front one as the topmost row.
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void RemapTableView::selectRowIndexes(const std::vector<int>& rows) {
    QItemSelection selection;
    for (const int row : rows) {
        // Row numbers outside the model are dropped without notice; if none is left,
        // ClearAndSelect still empties the selection.
        if (row >= 0 && row < model_->rowCount()) {
            selection.select(model_->index(row, 0), model_->index(row, 0));
        }
    }
    // The selection model emits its signal inside select(), so the flag must be down before the
    // call and up again after it.
    reportingSelection_ = false;
    selectionModel()->select(selection,
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    reportingSelection_ = true;
}

void RemapTableView::reloadData() {
    // Rows are remembered by number, not by entry: with rows 1 and 4 kept and three rows after the
    // reload, row 1 stays selected, whatever it now holds.
    const std::vector<int> kept = selectedRowIndexes();
    reportingSelection_ = false;
    model_->reload();
    reportingSelection_ = true;
    selectRowIndexes(kept);
}

void RemapTableView::changeTableViewWidth(double width) {
    QWidget* clip = parentWidget();
    auto* scroll = clip != nullptr ? qobject_cast<QScrollArea*>(clip->parentWidget()) : nullptr;
    // A scroll area's widget is a child of its viewport, hence the two steps up; in other
    // surroundings nothing is resized. A width of 200.4 gives a scroll area of 200 and a list of
    // 170.
    if (scroll == nullptr || scroll->viewport() != clip) {
        return;
    }
    const int w = static_cast<int>(std::lround(width));
    scroll->resize(w, scroll->height());
    resize(w - 30, height());
}

void RemapTableView::resizeTableViewColumn() {
    const QFontMetricsF metrics(font());
    double widest = 0;
    for (int row = 0; row < model_->rowCount(); ++row) {
        const QString text = model_->data(model_->index(row, 0), Qt::DisplayRole).toString();
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    // Rounding up before adding the margin keeps the widest text whole: 81.2 becomes 82, and the
    // column 88.
    horizontalHeader()->resizeSection(0, static_cast<int>(std::ceil(widest)) + 6);
}

QImage RemapTableView::dragImageForRows(const std::vector<int>& rows, QPoint& offset) {
    // Checked against entry rather than the model because the name is read from entry. On the
    // empty image returned here offset stays untouched.
    if (rows.empty() || rows.front() < 0 || rows.front() >= static_cast<int>(entry.size())) {
        return {};
    }
    const int row = rows.front();
    selectRowIndexes({row});
    const QString name =
        QString::fromStdString(entry[static_cast<std::size_t>(row)]->keyButtonName);
    const QFont nameFont = platform::UiFont::system(kSystemFontSize);
    const int width =
        std::max(this->width(),
                 static_cast<int>(std::ceil(QFontMetricsF(nameFont).horizontalAdvance(name))));
    // A row height of 0 would make a null image, so at least one line of pixels is asked for.
    const int height = std::max(1, rowHeight(row));
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull()) {
        return {};
    }
    QColor fill =
        Theme::color(AppParam::TableViewHighlightColorLight, AppParam::TableViewHighlightColorDark);
    // Forces an opaque ground even if the theme colour has some transparency.
    fill.setAlphaF(1.0);
    image.fill(fill);
    QPainter painter(&image);
    painter.setPen(
        Theme::color(AppParam::ButtonEnableTitleColorLight, AppParam::ButtonEnableTitleColorDark));
    painter.setFont(font());
    // The name's box starts 14 points in and 2 below the picture's top.
    painter.drawText(QRect(14, 2, width, height), Qt::AlignLeft | Qt::AlignTop, name);
    painter.end();
    offset = kDragImageOffset;
    return image;
}

std::unique_ptr<QDrag> RemapTableView::makeDrag(const std::vector<int>& rows) {
    if (rows.empty() || dataSource == nullptr) {
        return nullptr;
    }
    QPoint offset;
    // This reduces the view's selection to the first row, but rows is the caller's own vector, so
    // writeRows still receives all of them.
    const QImage image = dragImageForRows(rows, offset);
    auto drag = std::make_unique<QDrag>(this);
    drag->setMimeData(dataSource->writeRows(*this, rows).release());  // the drag owns it
    // For a 200 by 24 picture and the offset (92, -3), the hot spot is (100 - 92, 12 - 3) = (8,
    // 9). Without a picture the drag still runs, with Qt's default look.
    if (!image.isNull()) {
        drag->setPixmap(QPixmap::fromImage(image));
        // Qt places the picture by the point under the pointer, y downwards.
        drag->setHotSpot(QPoint(image.width() / 2 - offset.x(), image.height() / 2 + offset.y()));
    }
    dataSource->draggingSessionWillBegin(*this, rows);
    return drag;
}

void RemapTableView::startDrag(Qt::DropActions supportedActions) {
    std::unique_ptr<QDrag> drag = makeDrag(selectedRowIndexes());
    if (drag) {
        // Copy is added to whatever the view passes in, so the default action is among the
        // permitted ones.
        drag->exec(supportedActions | Qt::CopyAction, Qt::CopyAction);
    }
}

void RemapTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    ZTTableView::mouseDoubleClickEvent(event);
    // A double click below the last row has no valid index and does not run the action.
    if (doubleAction && indexAt(event->position().toPoint()).isValid()) {
        doubleAction(*this);
    }
}

}  // namespace kalvero::q3
