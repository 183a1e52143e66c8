#pragma once

#include <QTableView>

namespace kalvero::q2 {

// A table whose up and down arrow keys do not move the selection, and that
// marks no row of its own accord: taking the focus makes no row current, so
// until the user picks one none looks picked.
class ZTTableView : public QTableView {
  public:
    using QTableView::QTableView;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};

}  // namespace kalvero::q2
