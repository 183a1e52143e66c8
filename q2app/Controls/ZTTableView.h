#pragma once

#include <QTableView>

namespace kalvero::q2 {

// A table whose up and down arrow keys do not move the selection.
class ZTTableView : public QTableView {
  public:
    using QTableView::QTableView;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace kalvero::q2
