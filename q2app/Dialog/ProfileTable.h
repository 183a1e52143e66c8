#pragma once

#include <QColor>
#include <QRect>
#include <functional>
#include <set>
#include <string>
#include <vector>

class QStandardItemModel;
class QTableView;
class QWidget;

namespace kalvero::q2 {

// The one-column list of profile names the save and load dialogs show: grey
// ground, rows drawn by the themed row view in the dark appearance, the
// column five points wider than the widest name, and a selection that a
// click on no row never clears.
class ProfileTable {
  public:
    // `rowChanged` is told the selected row (-1 for none) after each change.
    ProfileTable(QWidget* parent, const QRect& frame, std::function<void(int row)> rowChanged);

    // A child of the parent given, valid while the parent exists.
    QTableView* view = nullptr;
    // The last row selection the list accepted.
    std::set<int> indexSet;

    void fill(const std::vector<std::string>& names);
    void setRowColour(const QColor& colour);
    int selectedRow() const;
    void selectRow(int row);

  private:
    void onSelectionChanged();

    QStandardItemModel* model_ = nullptr;
    std::function<void(int row)> rowChanged_;
    QColor rowColour_{Qt::white};
    bool selecting_ = false;
};

}  // namespace kalvero::q2
