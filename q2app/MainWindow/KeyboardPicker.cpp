#include "q2app/MainWindow/KeyboardPicker.h"

#include <QAbstractButton>
#include <QLabel>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/XML/DeviceProfile.h"
#include "q2app/Controls/KeyboardListItem.h"
#include "q2app/Controls/KeyboardListItemView.h"
#include "q2app/Controls/KeyboardListView.h"
#include "q2app/MainWindow/DeviceConnection.h"
#include "q2app/MainWindow/MainViewController.h"
#include "q2app/MainWindow/MainWindow.h"

namespace kalvero::q2 {

KeyboardPicker::KeyboardPicker(MainViewController& main, const MainWindowViews& views)
    : main_(main),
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
    return views_.keyboardSelectView->y() < main_.window().height();
}

void KeyboardPicker::updateKeyboardListView(bool openView) {
    const MainViewController::EntryList& list = main_.deviceList();
    keyboardList_->removeAllItem();
    // A picker below the window's edge gets its items when it opens: every
    // pass over the device list would otherwise decode and scale each
    // device's picture for nobody to see.
    if (!main_.connection().dropUnshownEntries() && (openView || isPickerShown())) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto item = std::make_unique<KeyboardListItem>();
            item->labelText->setText(QStringLiteral("Entry_%1").arg(i));
            item->labelName->setText(QString::fromStdString(list[i]->profile->name));
            if (auto picture = main_.connection().thumbnails().of(list[i]->profile)) {
                item->defaultImage = *picture;
            }
            item->setSelected(list[i]->deviceLocation == main_.conectDeviceLocation());
            keyboardList_->addItem(std::move(item));
        }
        keyboardList_->DisplayItemAtIndexCheck(openView);
    }
    if (list.empty()) {
        main_.disconnectDevice(true);
    }
}

void KeyboardPicker::pushKeylist() {
    main_.closeMousePopovers();
    updateKeyboardListView(true);
    displayKeyboardList(true);
}

void KeyboardPicker::pushKeylistReturn() {
    displayKeyboardList(false);
}

void KeyboardPicker::displayKeyboardList(bool listDisplay) {
    QWidget& panel = *views_.keyboardSelectView;
    const int shown = main_.window().height() - panel.height();
    if (listDisplay) {
        main_.setDialogMask(true);
        main_.setMaskDelegate(&main_);
        panel.raise();
        panel.move(0, shown);
        return;
    }
    if (panel.y() != shown) {
        return;
    }
    panel.move(0, main_.window().height());
    main_.setMaskDelegate(nullptr);
    if (!(main_.dialogAppendKeyboard && main_.dialogAppendKeyboard->window() != nullptr)) {
        main_.removeMaskView();
    }
    main_.fixKeyViewOrder();
}

void KeyboardPicker::backgroundViewMouseDown() {
    if (isPickerShown()) {
        displayKeyboardList(false);
    }
    main_.closeMousePopovers();
}

}  // namespace kalvero::q2
