#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/core/NotificationCenter.h"

class QAbstractButton;
class QPropertyAnimation;

namespace kalvero::q2 {

class KeyboardListItem;
class KeyboardListViewDelegate;

// The device picker: a strip of device pictures, `_viewingItems` visible at a
// time, scrolled one picture per arrow click. A press on a picture selects it
// and has the delegate connect that device.
class KeyboardListView {
  public:
    // The strip's outer view goes into `parent` (the picker panel).
    explicit KeyboardListView(QWidget* parent);
    ~KeyboardListView();
    KeyboardListView(const KeyboardListView&) = delete;
    KeyboardListView& operator=(const KeyboardListView&) = delete;

    static constexpr double ANIMATION_SPEED = 0.5;

    QAbstractButton* leftButton = nullptr;
    QAbstractButton* rightButton = nullptr;
    // The outer view: the arrows on either side of the visible window.
    QWidget* keyboardListView = nullptr;
    // The wide inner view that carries the item views and slides.
    QWidget* keyboardListDetailView = nullptr;
    std::vector<std::unique_ptr<KeyboardListItem>> detailArray;
    int _viewingItems = 2;
    // Not owned: the main window.
    KeyboardListViewDelegate* delegate = nullptr;
    int _viewportItemIndex = -1;

    // The width of one picture: the visible window's width over `_viewingItems`.
    int itemWidth() const;
    void addItem(std::unique_ptr<KeyboardListItem> item);
    void removeAllItem();
    // Marks the item selected without connecting anything; an index outside
    // the items changes nothing.
    void select(int index);
    void setButtonEnabled();
    // Shows the selected picture in the second slot (the first for item 0).
    void DisplayItemAtIndexCheck(bool firstOpenView);
    void DisplayItemAtIndex(int index, bool animation);
    void leftButtonClick();
    void rightButtonClick();

  private:
    void mouseDownNotification();
    void selectionChangedNotification();

    std::unique_ptr<QPropertyAnimation> slide_;
    std::vector<platform::NotificationCenter::ObserverId> observers_;
};

}  // namespace kalvero::q2
