#include "CommonSource/Controls/MessageBoxPresenter.h"

#include <memory>

#include "CommonSource/Controls/DialogMessageBox.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"

namespace kalvero {

void MessageBoxPresenter::install() {
    AppUtil::setMessageBoxPresenter(&MessageBoxPresenter::present);
}

int MessageBoxPresenter::present(const std::string& messageKey, const std::string& okKey,
                                 const std::string& cancelKey) {
    IMainViewController* controller = AppParam::mainController.load();
    if (controller == nullptr) {
        return 0;
    }
    auto box = std::make_shared<DialogMessageBox>(messageKey, okKey, cancelKey);
    controller->setDialogMessageBox(box);
    // The box never lays the main window's mask in this program; callers that
    // want it lay it around the call.
    return box->runFromMainWindow(false);
}

}  // namespace kalvero
