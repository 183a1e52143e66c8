#pragma once

#include <QString>
#include <memory>
#include <vector>

class QMimeData;

namespace kalvero::q3 {

class RemapTableView;

// What a remap list asks of its owner: the rows it shows, and what happens
// when its selection changes or a drag of its rows begins. A list without one
// shows no rows and reports nothing.
class RemapTableDataSource {
  public:
    virtual ~RemapTableDataSource() = default;

    virtual int numberOfRows(const RemapTableView& table) const = 0;
    virtual QString objectValue(const RemapTableView& table, int row) const = 0;
    // The rows now selected, ascending; empty when the selection was cleared.
    virtual void selectionChanged(RemapTableView& table, const std::vector<int>& rows) = 0;
    // The drag data of the rows (the first counts).
    virtual std::unique_ptr<QMimeData> writeRows(RemapTableView& table,
                                                 const std::vector<int>& rows) = 0;
    virtual void draggingSessionWillBegin(RemapTableView& table, const std::vector<int>& rows) = 0;
};

}  // namespace kalvero::q3
