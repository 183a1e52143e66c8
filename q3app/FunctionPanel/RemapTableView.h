#pragma once

#include <QImage>
#include <QPoint>
#include <functional>
#include <memory>
#include <vector>

#include "CommonSource/Controls/ZTTableView.h"
#include "q3app/FunctionPanel/ListItemEntry.h"

class QDrag;

namespace kalvero::q3 {

class RemapListModel;
class RemapTableDataSource;

// A list of the remap panel: one column of code names, rows that can be
// dragged onto the keyboard picture one at a time, no drops of its own.
class RemapTableView : public ZTTableView {
  public:
    explicit RemapTableView(QWidget* parent = nullptr);
    ~RemapTableView() override;

    // The rows the list shows; the owner copies its list in whenever it changes.
    std::vector<std::shared_ptr<ListItemEntry>> entry;
    // Not owned: the panel. None: the list shows no rows.
    RemapTableDataSource* dataSource = nullptr;
    // Run on a double click on a row; none: a double click does nothing.
    std::function<void(RemapTableView&)> doubleAction;

    // Asks the data source for the rows again; the selected rows that still
    // exist stay selected, and no selection change is reported.
    void reloadData();
    // Selects the rows, replacing the selection, without reporting it.
    void selectRowIndexes(const std::vector<int>& rows);
    std::vector<int> selectedRowIndexes() const;
    // Inside a scroll view: the scroll view becomes `width` wide, the list 30 narrower.
    void changeTableViewWidth(double width);
    // The column becomes 6 points wider than its widest text.
    void resizeTableViewColumn();
    // The picture dragged with the rows: the first row's name on the
    // selection colour; it becomes the only selected row. `offset` receives
    // the picture's centre relative to the pointer (x right, y up).
    QImage dragImageForRows(const std::vector<int>& rows, QPoint& offset);
    // The drag of the rows as startDrag runs it; none without rows or data source.
    std::unique_ptr<QDrag> makeDrag(const std::vector<int>& rows);

  protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void reportSelection();
    void styleScrollBar();

    RemapListModel* model_;  // a child of the list
    bool reportingSelection_ = true;
};

}  // namespace kalvero::q3
