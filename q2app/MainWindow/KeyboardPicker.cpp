/*
 * Fills the device list and moves its panel between two places: flush with the window's lower edge
 * when open, just below that edge when closed. No separate flag records this; the panel's y tells
 * it, so isPickerShown and the closing path both compare positions. Opening lays the controller's
 * mask under the panel, and closing takes it away unless the append dialog still needs it.
 */
#include "q2app/MainWindow/KeyboardPicker.h"

#include <QAbstractButton>
#include <QLabel>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/XML/DeviceProfile.h"
#include "q2app/Controls/KeyboardListItem.h"
#include "q2app/Controls/KeyboardListItemView.h"
#include "q2app/Controls/KeyboardListView.h"
#include "q2app/MainWindow/DeviceThumbnail.h"
#include "q2app/MainWindow/MainViewController.h"
#include "q2app/MainWindow/MainWindow.h"
#include "q2app/MainWindow/TabRouting.h"

namespace kalvero::q2 {

KeyboardPicker::KeyboardPicker(MainViewController& main, TabRouting& tabs,
                               const MainWindowViews& views)
    : main_(main),
      tabs_(tabs),
      views_(views),
      keyboardList_(std::make_unique<KeyboardListView>(views.keyboardListHolder)) {}

KeyboardPicker::~KeyboardPicker() = default;

void KeyboardPicker::initKeyboardList() {
    keyboardList_->_viewingItems = 2;
    keyboardList_->leftButton->setEnabled(false);
    keyboardList_->rightButton->setEnabled(false);
    keyboardList_->delegate = &main_;
}

bool KeyboardPicker::isPickerShown() const {
    return views_.keyboardSelectView->y() < views_.baseWindow->height();
}

void KeyboardPicker::removeAllItems() {
    keyboardList_->removeAllItem();
}

void KeyboardPicker::showEntries(const DeviceEnumerator::EntryList& list,
                                 DeviceThumbnail& thumbnails, std::int32_t connected,
                                 bool openView) {
    // Every pass over the device list would otherwise decode and scale each
    // device's picture for nobody to see.
    if (!openView && !isPickerShown()) {
        return;
    }
    // Items are appended to what the list holds, so removeAllItems has to come first when the list
    // is to be rebuilt.
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto item = std::make_unique<KeyboardListItem>();
        item->labelText->setText(QStringLiteral("Entry_%1").arg(i));
        item->labelName->setText(QString::fromStdString(list[i]->profile->name));
        if (auto picture = thumbnails.of(list[i]->profile)) {
            item->defaultImage = *picture;
        }
        item->setSelected(list[i]->deviceLocation == connected);
        keyboardList_->addItem(std::move(item));
    }
    keyboardList_->DisplayItemAtIndexCheck(openView);
}

void KeyboardPicker::displayKeyboardList(bool listDisplay) {
    QWidget& panel = *views_.keyboardSelectView;
    // In a window 600 high, a panel 200 high opens at y 400 and closes to y 600, where
    // isPickerShown finds 600 < 600 false.
    const int shown = views_.baseWindow->height() - panel.height();
    if (listDisplay) {
        main_.setDialogMask(true);
        main_.setMaskDelegate(&main_);
        // Laying the mask also raises it, so the panel must be raised afterwards or it would lie
        // under the grey.
        panel.raise();
        panel.move(0, shown);
        return;
    }
    // A panel that is not open has no mask of its own, and going on could remove one laid for a
    // dialog.
    if (panel.y() != shown) {
        return;
    }
    panel.move(0, views_.baseWindow->height());
    // Where the mask stays for the append dialog, clicks on it must no longer reach the
    // controller.
    main_.setMaskDelegate(nullptr);
    if (!(main_.dialogAppendKeyboard && main_.dialogAppendKeyboard->window() != nullptr)) {
        main_.removeMaskView();
    }
    views_.fixKeyViewOrder();
}

void KeyboardPicker::backgroundViewMouseDown() {
    if (isPickerShown()) {
        displayKeyboardList(false);
    }
    tabs_.closeMousePopovers();
}

}  // namespace kalvero::q2
