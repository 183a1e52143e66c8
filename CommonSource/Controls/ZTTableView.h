#pragma once

#include <QPointer>
#include <QTableView>
#include <memory>
#include <vector>

#include "CommonSource/Controls/ZTTableHeaderCell.h"

class QMenu;

namespace kalvero {

class ZTTableRowView;
class ZTTableViewDelegate;

// The themed list: Light/Dark colours fixed when built, navigation keys that
// do not move the selection, Ctrl-clicks that can be refused, and every key
// press reported to a custom delegate.
class ZTTableView : public QTableView {
  public:
    explicit ZTTableView(QWidget* parent = nullptr);
    ~ZTTableView() override;

    bool isDarkMode = false;
    // Outline the clicked row while its contextual menu is open.
    bool isDrawShowMenuBorder = true;
    // Presses with Ctrl held reach the table (extending the selection).
    bool enableSelectCommandClick = true;
    // Not owned: the dialog that owns the table.
    ZTTableViewDelegate* customDelegate = nullptr;
    // The table's contextual menu; not owned.
    QPointer<QMenu> menu;

    // Makes one header cell per column, taking over the model's titles.
    void setModel(QAbstractItemModel* model) override;
    ZTTableHeaderCell* headerCell(int column);
    const ZTTableHeaderCell* headerCell(int column) const;
    ZTTableRowView& rowView() { return *rowView_; }

    // The navigation keys that never move the selection.
    static bool isNavigationKey(int qtKey);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void makeHeaderCells();

    std::vector<std::unique_ptr<ZTTableHeaderCell>> headerCells_;
    ZTTableRowView* rowView_;  // a child of the table
};

}  // namespace kalvero
