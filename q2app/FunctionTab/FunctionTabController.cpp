#include "q2app/FunctionTab/FunctionTabController.h"

#include "platform/ui/QtChild.h"
#include "q2app/KeyboardView/KeyboardView.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

FunctionTabController::FunctionTabController(QWidget* pictureParent)
    : keyboardView_(platform::makeChild<KeyboardView>(pictureParent)) {
    // The picture's whole area from the start: a tab lays its controls out
    // from its view's size before the view is first shown.
    if (pictureParent != nullptr) {
        keyboardView_->setGeometry(pictureParent->rect());
    }
    keyboardView_->hide();
}

FunctionTabController::~FunctionTabController() {
    if (!keyboardView_.isNull()) {
        keyboardView_->delegate = nullptr;
    }
}

void FunctionTabController::initSetting() {
    AppParam::keepingSettingsChanged([] {});
}

}  // namespace kalvero::q2
