/*
 * Keeps one device's picture, name and selection, and decides from the shared press notifications
 * whether it is the selected one. A press carries the address of the pressed view; the item
 * compares it with its own view and posts a selection notice if its state changed. The view starts
 * out owned by the item and later passes to a Qt parent, so the methods reach it through the
 * guarded pointer and check that first.
 */
#include "q2app/Controls/KeyboardListItem.h"

#include <QPixmap>

#include "platform/ui/QtChild.h"
#include "q2app/Controls/KeyboardListItemView.h"
#include "q2app/Controls/KeyboardListNotifications.h"

namespace kalvero::q2 {

using N = KeyboardListNotifications;

// ownedView is declared before view in the class, so it is already filled when view takes its
// pointer.
KeyboardListItem::KeyboardListItem()
    : ownedView(std::make_unique<KeyboardListItemView>(nullptr, *this)), view(ownedView.get()) {
    labelText = platform::makeChild<QLabel>(ownedView.get());
    labelSelected = platform::makeChild<QLabel>(ownedView.get());
    labelText->hide();
    labelSelected->hide();
    itemImage = platform::makeChild<QLabel>(ownedView.get());
    itemImage->setAlignment(Qt::AlignCenter);
    // Presses pass through the label to the item view, which turns them into notifications.
    itemImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    labelName = platform::makeChild<QLabel>(ownedView.get());
    labelName->setAlignment(Qt::AlignCenter);
    labelName->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = labelName->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    labelName->setPalette(palette);
    auto& center = platform::NotificationCenter::defaultCenter();
    // Entering, leaving and releasing change nothing here; the presses and
    // the strip's scrolling do.
    observers_.push_back(center.addObserver(
        N::MOUSE_DOWN_NOTIFICATION, [this](const std::string&, const platform::UserInfo& info) {
            mouseDownNotification(info);
        }));
    observers_.push_back(center.addObserver(N::KEBOARD_LISTVIEW_SCROLL_NOTIFICATION,
                                            [this](const std::string&, const platform::UserInfo&) {
                                                keyboardListviewScrollNotification();
                                            }));
}

KeyboardListItem::~KeyboardListItem() {
    // The callbacks capture this, so they must be gone before the item is.
    for (const auto id : observers_) {
        platform::NotificationCenter::defaultCenter().removeObserver(id);
    }
    // While ownedView still holds the view, the unique pointer deletes it. Otherwise deletion
    // waits for the event loop, so the item can go while one of its view's handlers is still
    // running; hiding takes the picture off the screen at once.
    if (!view.isNull() && !ownedView) {
        view->deleteLater();
        view->hide();
    }
}

void KeyboardListItem::setImage(const QImage& image) {
    // The unscaled image is kept so that it can be fitted again when the view gets its final size.
    // A 400 by 200 picture in a 200 by 150 view becomes 200 by 100; a smaller one isn't enlarged.
    defaultImage = image;
    QPixmap picture = QPixmap::fromImage(image);
    const QSize room = view.isNull() ? picture.size() : view->size();
    if (picture.width() > room.width() || picture.height() > room.height()) {
        picture = picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    itemImage->setPixmap(picture);
}

void KeyboardListItem::setSelected(bool selected) {
    isSelected = selected;
    if (!view.isNull()) {
        view->isSelected = selected;
        view->update();
    }
}

void KeyboardListItem::mouseDownNotification(const platform::UserInfo& info) {
    if (view.isNull() || info.find("object") == info.end()) {
        return;
    }
    const bool was = isSelected;
    setSelected(N::isFrom(info, view.data()));
    if (isSelected != was) {
        N::post(N::KEBOARD_LISTVIEW_SELECTION_CHANDED_NOTIFICATION, this);
    }
}

void KeyboardListItem::keyboardListviewScrollNotification() {
    if (!view.isNull()) {
        // The pictures slide under a resting pointer, so the hover mark is dropped here without
        // waiting for a leave event.
        view->onMouse = false;
        view->update();
    }
}

}  // namespace kalvero::q2
