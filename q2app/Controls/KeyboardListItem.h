#pragma once

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <optional>
#include <vector>

#include "platform/core/NotificationCenter.h"

namespace kalvero::q2 {

class KeyboardListItemView;

// One device of the picker: its picture in a view that the picker's strip
// holds. Its selection follows the press notifications: the pressed item is
// selected, every other one not, and a change is announced to the strip.
class KeyboardListItem {
  public:
    KeyboardListItem();
    ~KeyboardListItem();
    KeyboardListItem(const KeyboardListItem&) = delete;
    KeyboardListItem& operator=(const KeyboardListItem&) = delete;

    // The item's view, until the strip takes it into its detail view.
    std::unique_ptr<KeyboardListItemView> ownedView;
    // The view wherever it lives; none once it has gone.
    QPointer<KeyboardListItemView> view;
    // Hidden; the main window writes "Entry_" and the list index into it.
    QLabel* labelText = nullptr;
    QLabel* labelSelected = nullptr;
    QLabel* itemImage = nullptr;
    // The device's name under its picture, so that devices whose pictures
    // look alike can be told apart.
    QLabel* labelName = nullptr;
    std::optional<QImage> defaultImage;
    bool isSelected = false;

    // Shows the picture, scaled down to the view where it is larger.
    void setImage(const QImage& image);
    // Sets the item's and its view's selection and redraws.
    void setSelected(bool selected);

  private:
    void mouseDownNotification(const platform::UserInfo& info);
    void keyboardListviewScrollNotification();

    std::vector<platform::NotificationCenter::ObserverId> observers_;
};

}  // namespace kalvero::q2
