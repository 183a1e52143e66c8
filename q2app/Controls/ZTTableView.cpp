#include "q2app/Controls/ZTTableView.h"

#include <QItemSelectionModel>
#include <QKeyEvent>

namespace kalvero::q2 {

void ZTTableView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ZTTableView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // The view makes its first row current when it gets the focus; without a
    // selection that row would be drawn as if chosen.
    QItemSelectionModel* selection = selectionModel();
    if (selection != nullptr && !selection->hasSelection()) {
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

}  // namespace kalvero::q2
