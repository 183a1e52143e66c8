#pragma once

#include <QWidget>

namespace kalvero::q2 {

class KeyboardListItem;

// One picture of the device picker: it follows the pointer, and tells the
// picker's parts of presses and of the pointer through the notifications.
class KeyboardListItemView : public QWidget {
  public:
    KeyboardListItemView(QWidget* parent, KeyboardListItem& owner);

    KeyboardListItem& owner;
    bool isSelected = false;
    bool onMouse = false;

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kalvero::q2
