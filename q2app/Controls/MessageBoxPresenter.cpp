/*
 * Supplies the function that shows the application's message boxes: it builds a box, hands it to
 * the main window controller, places it, and blocks until a button ends the run.
 */
#include "q2app/Controls/MessageBoxPresenter.h"

#include <memory>

#include "CommonSource/Utility/AppUtil.h"
#include "platform/ui/QtGeometry.h"
#include "q2app/Controls/DialogMessageBox.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

void MessageBoxPresenter::install() {
    kalvero::AppUtil::setMessageBoxPresenter(&MessageBoxPresenter::present);
}

int MessageBoxPresenter::present(const std::string& messageKey, const std::string& okKey,
                                 const std::string& cancelKey) {
    // This local share keeps the box alive through runModal and closeWindow, whatever the
    // controller does with its own.
    auto box = std::make_shared<DialogMessageBox>(messageKey, okKey, cancelKey);
    if (IMainController* controller = AppParam::mainController) {
        controller->setDialogMessageBox(box);
        if (const auto main = controller->baseWindowFrame()) {
            box->placeBelowTopOf(platform::toQRectF(*main));
        }
    }
    const int code = box->runModal();
    box->closeWindow();
    return code;
}

}  // namespace kalvero::q2
