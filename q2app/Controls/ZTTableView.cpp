#include "q2app/Controls/ZTTableView.h"

#include <QKeyEvent>

namespace kalvero::q2 {

void ZTTableView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

}  // namespace kalvero::q2
