/*
 * Shows device pictures side by side on a wide inner widget that moves behind a fixed window
 * between two arrows. _viewportItemIndex is the index of the leftmost visible picture; the inner
 * widget's position and the arrows' enabled state follow from it. Presses arrive as notifications:
 * the strip clears the selection, the pressed item sets its own, and its change notice makes the
 * strip pass the index to the delegate. To open on a given device, add the items, call select,
 * then DisplayItemAtIndexCheck, which looks for the selected item.
 */
#include "q2app/Controls/KeyboardListView.h"

#include <QPropertyAnimation>
#include <chrono>

#include "CommonSource/Controls/Theme.h"
#include "platform/core/Clock.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/QtChild.h"
#include "q2app/Controls/KeyboardListItem.h"
#include "q2app/Controls/KeyboardListItemView.h"
#include "q2app/Controls/KeyboardListNotifications.h"
#include "q2app/Controls/KeyboardListViewDelegate.h"
#include "q2app/Controls/ZTIconButton.h"

namespace kalvero::q2 {

using N = KeyboardListNotifications;

namespace {

constexpr int kArrowWidth = 40;

QAbstractButton* makeArrow(QWidget* parent, const char* icon) {
    auto* button = platform::makeChild<ZTIconButton>(parent);
    if (const auto image = platform::ImageLibrary::themed(icon, true)) {
        button->setImage(*image);
    }
    button->setEnabled(false);
    return button;
}

}  // namespace

// Sizes are read from the parent once, here, so the panel needs its size before the strip is
// built. A panel 400 wide gives a window of 320 at x 40, and pictures 160 wide.
KeyboardListView::KeyboardListView(QWidget* parent)
    : keyboardListView(platform::makeChild<QWidget>(parent)) {
    leftButton = makeArrow(keyboardListView, "Q3_Panel_Scroll_L.png");
    rightButton = makeArrow(keyboardListView, "Q3_Panel_Scroll_R.png");
    auto* window = platform::makeChild<QWidget>(keyboardListView);
    keyboardListDetailView = platform::makeChild<QWidget>(window);
    // The outer view takes its size from the panel; the arrows sit at its
    // ends and the visible window between them.
    keyboardListView->setGeometry(parent->rect());
    const int height = keyboardListView->height();
    leftButton->setGeometry(0, 0, kArrowWidth, height);
    rightButton->setGeometry(keyboardListView->width() - kArrowWidth, 0, kArrowWidth, height);
    window->setGeometry(kArrowWidth, 0, keyboardListView->width() - 2 * kArrowWidth, height);
    // The inner view starts with no width and grows by one picture width in addItem.
    keyboardListDetailView->setGeometry(0, 0, 0, height);
    QObject::connect(leftButton, &QAbstractButton::clicked, [this] { leftButtonClick(); });
    QObject::connect(rightButton, &QAbstractButton::clicked, [this] { rightButtonClick(); });
    auto& center = platform::NotificationCenter::defaultCenter();
    observers_.push_back(center.addObserver(
        N::MOUSE_DOWN_NOTIFICATION,
        [this](const std::string&, const platform::UserInfo&) { mouseDownNotification(); }));
    observers_.push_back(center.addObserver(
        N::KEBOARD_LISTVIEW_SELECTION_CHANDED_NOTIFICATION,
        [this](const std::string&, const platform::UserInfo&) { selectionChangedNotification(); }));
}

KeyboardListView::~KeyboardListView() {
    for (const auto id : observers_) {
        platform::NotificationCenter::defaultCenter().removeObserver(id);
    }
}

int KeyboardListView::itemWidth() const {
    // The division drops any remainder: a window 321 wide still gives pictures of 160.
    return keyboardListDetailView->parentWidget()->width() / _viewingItems;
}

void KeyboardListView::addItem(std::unique_ptr<KeyboardListItem> item) {
    // The new picture goes right after the last one, so with pictures 160 wide the third lands at
    // x 320. The first item, or one whose predecessor's view has gone, starts at 0.
    int x = 0;
    if (!detailArray.empty() && !detailArray.back()->view.isNull()) {
        const QWidget& last = *detailArray.back()->view;
        x = last.x() + last.width();
    }
    // Ownership passes from the item to the Qt parent. The item must still own its view here;
    // afterwards its empty ownedView tells its destructor to delete the view through the event
    // loop.
    KeyboardListItemView* view = item->ownedView.release();
    view->setParent(keyboardListDetailView);
    view->setGeometry(x, 0, itemWidth(), keyboardListDetailView->height());
    constexpr int kNameHeight = 24;
    item->itemImage->setGeometry(view->rect().adjusted(8, 8, -8, -8 - kNameHeight));
    item->labelName->setGeometry(8, view->height() - 8 - kNameHeight, view->width() - 16,
                                 kNameHeight);
    // Fits the picture again, now that the view has its real size.
    if (item->defaultImage) {
        item->setImage(*item->defaultImage);
    }
    view->show();
    keyboardListDetailView->resize(keyboardListDetailView->width() + itemWidth(),
                                   keyboardListDetailView->height());
    detailArray.push_back(std::move(item));
    setButtonEnabled();
}

void KeyboardListView::removeAllItem() {
    // Each item's destructor hides its view and schedules its deletion.
    detailArray.clear();
}

void KeyboardListView::select(int index) {
    if (index < 0 || index >= static_cast<int>(detailArray.size())) {
        return;
    }
    // setSelected posts nothing, so the delegate isn't asked to connect.
    for (const auto& item : detailArray) {
        item->setSelected(false);
    }
    detailArray[static_cast<std::size_t>(index)]->setSelected(true);
}

void KeyboardListView::setButtonEnabled() {
    leftButton->setEnabled(_viewportItemIndex > 0);
    // With 5 items and 2 visible, the right arrow works up to index 2 and stops at 3, where the
    // last two show. The cast keeps the subtraction signed; unsigned, one item minus two would
    // wrap to a huge number and enable the arrow.
    rightButton->setEnabled(_viewportItemIndex <
                            static_cast<int>(detailArray.size()) - _viewingItems);
}

void KeyboardListView::DisplayItemAtIndexCheck(bool) {
    int first = 0;
    for (std::size_t i = 0; i < detailArray.size(); ++i) {
        if (detailArray[i]->isSelected) {
            // Selected item 3 gives first index 2, so it stands in the second slot. With nothing
            // selected the strip goes to its start.
            first = i == 0 ? 0 : static_cast<int>(i) - 1;
            break;
        }
    }
    _viewportItemIndex = first;
    DisplayItemAtIndex(first, false);
}

void KeyboardListView::DisplayItemAtIndex(int index, bool animation) {
    const int visible = keyboardListDetailView->parentWidget()->width();
    QRect frame = keyboardListDetailView->geometry();
    // With a window 320 wide and 2 visible, index 3 puts the left edge at -480.
    frame.moveLeft(-((visible * index) / _viewingItems));
    if (animation) {
        // Replacing the old animation stops it. No start value is set, so the slide begins at the
        // current position, also when a click comes in the middle of an earlier slide.
        slide_ = std::make_unique<QPropertyAnimation>(keyboardListDetailView, "geometry");
        slide_->setDuration(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 platform::Clock::toReal(ANIMATION_SPEED))
                                                 .count()));
        slide_->setEndValue(frame);
        slide_->start();
    } else {
        // A slide still running would overwrite the position set next.
        slide_.reset();
        keyboardListDetailView->setGeometry(frame);
    }
    setButtonEnabled();
}

void KeyboardListView::leftButtonClick() {
    // There is no range check here: the index stays in range because setButtonEnabled disables the
    // arrow at the end of the strip. The notice that follows makes the items drop their hover
    // mark.
    --_viewportItemIndex;
    DisplayItemAtIndex(_viewportItemIndex, true);
    N::post(N::KEBOARD_LISTVIEW_SCROLL_NOTIFICATION, this);
}

void KeyboardListView::rightButtonClick() {
    ++_viewportItemIndex;
    DisplayItemAtIndex(_viewportItemIndex, true);
    N::post(N::KEBOARD_LISTVIEW_SCROLL_NOTIFICATION, this);
}

void KeyboardListView::mouseDownNotification() {
    // Clears without announcing. When this runs before the items' own handlers, pressing the
    // already selected picture counts as a change again and reaches the delegate once more.
    for (const auto& item : detailArray) {
        item->setSelected(false);
    }
}

void KeyboardListView::selectionChangedNotification() {
    if (delegate == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < detailArray.size(); ++i) {
        if (detailArray[i]->isSelected) {
            // The item's position is used directly as the device index, so items must be added in
            // the order of the delegate's list. The check covers a list that is now shorter than
            // the strip.
            if (i < delegate->deviceListCount()) {
                delegate->rerirezDevice(static_cast<int>(i));
            }
            return;
        }
    }
}

}  // namespace kalvero::q2
