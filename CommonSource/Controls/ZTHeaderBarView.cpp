/*
 * Keeps two title buttons in step with the window's full-screen state and turns a double click
 * into a full-screen toggle. The buttons follow a window only after head() has named all three.
 * The press handlers store a click count that the release reads and clears, so the toggle waits
 * for the release that ends the double click.
 */
#include "CommonSource/Controls/ZTHeaderBarView.h"

#include <QEvent>
#include <QMouseEvent>

#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/IMainViewController.h"
#include "CommonSource/Utility/UiParts/AppUtilImages.h"

namespace kalvero {

void ZTHeaderBarView::head(QWidget& window, ZTIconButton* minimise, ZTIconButton* fullScreen) {
    // On a repeated call the filter leaves the earlier window first, so changes of that window no
    // longer arrive here.
    if (baseWindow != nullptr) {
        baseWindow->removeEventFilter(this);
    }
    baseWindow = &window;
    minButton = minimise;
    maxButton = fullScreen;
    window.installEventFilter(this);
    showFullScreenState();
}

bool ZTHeaderBarView::eventFilter(QObject* watched, QEvent* event) {
    // Sent at once for a change the program asks for, and when the window
    // system reports one made outside.
    if (watched == baseWindow && event->type() == QEvent::WindowStateChange) {
        showFullScreenState();
    }
    return ZTBackgroundView::eventFilter(watched, event);
}

void ZTHeaderBarView::showFullScreenState() {
    const bool fullScreen = baseWindow != nullptr && baseWindow->isFullScreen();
    if (minButton != nullptr) {
        minButton->setEnabled(!fullScreen);
    }
    if (maxButton != nullptr) {
        const auto image = AppUtil::getImageLightOrDark(
            fullScreen ? "icon-minimize@2x.png" : "icon-minimize-maximize@2x.png");
        // If no image is found, the button keeps the one it has.
        if (image) {
            maxButton->setImage(*image);
        }
    }
}

void ZTHeaderBarView::mousePressEvent(QMouseEvent* event) {
    clickCount_ = 1;
    ZTBackgroundView::mousePressEvent(event);
}

void ZTHeaderBarView::mouseDoubleClickEvent(QMouseEvent* event) {
    clickCount_ = 2;
    // The second press goes to the background as an ordinary press, so it too reaches the dragger.
    ZTBackgroundView::mousePressEvent(event);
}

void ZTHeaderBarView::mouseReleaseEvent(QMouseEvent*) {
    release();
    const int clicks = clickCount_;
    // Cleared before the toggle, so each count serves one release. A double click releases first
    // with 1, which does nothing, then with 2, which toggles.
    clickCount_ = 0;
    IMainViewController* controller = AppParam::mainController.load();
    if (clicks != 2 || controller == nullptr) {
        return;
    }
    // The buttons follow the window's change of state.
    controller->toggleFullScreen();
}

}  // namespace kalvero
