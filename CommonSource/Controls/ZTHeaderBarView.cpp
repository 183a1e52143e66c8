#include "CommonSource/Controls/ZTHeaderBarView.h"

#include <QMouseEvent>

#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/UiParts/AppUtilImages.h"

namespace kalvero {

void ZTHeaderBarView::mousePressEvent(QMouseEvent* event) {
    clickCount_ = 1;
    ZTBackgroundView::mousePressEvent(event);
}

void ZTHeaderBarView::mouseDoubleClickEvent(QMouseEvent* event) {
    clickCount_ = 2;
    ZTBackgroundView::mousePressEvent(event);
}

void ZTHeaderBarView::mouseReleaseEvent(QMouseEvent*) {
    release();
    const int clicks = clickCount_;
    clickCount_ = 0;
    IMainViewController* controller = AppParam::mainController.load();
    if (clicks != 2 || controller == nullptr) {
        return;
    }
    controller->toggleFullScreen();
    const bool fullScreen = baseWindow != nullptr && baseWindow->isFullScreen();
    if (minButton != nullptr) {
        minButton->setEnabled(!fullScreen);
    }
    if (maxButton != nullptr) {
        const auto image = AppUtil::getImageLightOrDark(
            fullScreen ? "icon-minimize@2x.png" : "icon-minimize-maximize@2x.png");
        if (image) {
            maxButton->setImage(*image);
        }
    }
}

}  // namespace kalvero
