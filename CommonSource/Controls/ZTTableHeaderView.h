#pragma once

#include <QHeaderView>

namespace kalvero {

class ZTTableView;

// The themed table's header: each section is drawn by the column's ZTTableHeaderCell.
class ZTTableHeaderView : public QHeaderView {
  public:
    explicit ZTTableHeaderView(ZTTableView& table);

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

  private:
    ZTTableView& table_;
};

}  // namespace kalvero
