/*
 * Lays translucent grey over its parent and sets the flags that keep presses from passing through
 * or moving the window. Both constructors set colour and flags; the one with a frame also watches
 * its parent, so that eventFilter can follow the parent's resizes.
 */
#include "CommonSource/Controls/MaskView.h"

#include <QEvent>

#include "CommonSource/Controls/Theme.h"
#include "platform/ui/QtColor.h"

namespace kalvero {

MaskView::MaskView(QWidget* parent, const QRect& frame, roundCorner corner, bool /*shadow*/)
    : ZTBackgroundView(parent, frame, corner, false) {
    setMaskColour(Theme::isDark() ? 0.5 : 0.2);
    blockEvents();
    if (parent != nullptr) {
        parent->installEventFilter(this);
    }
}

MaskView::MaskView(QWidget* parent) : ZTBackgroundView(parent) {
    setMaskColour(Theme::isDark() ? 0.5 : 0.2);
    setMaskColour(0.5);
    blockEvents();
}

void MaskView::setMaskColour(double alpha) {
    backgroundColor = platform::Color{0.2, 0.2, 0.2, alpha};
    // The colour is held twice, in the view and in its layer, so both change together.
    layer().backgroundColor = platform::toQColor(backgroundColor);
    update();
}

void MaskView::blockEvents() {
    isMouseEvenThrough = false;
    isMoveWindow = false;
}

bool MaskView::eventFilter(QObject* watched, QEvent* event) {
    // Flexible height: the mask follows its parent's height.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        // Only the height follows; the width stays as it was.
        resize(width(), parentWidget()->height());
    }
    return ZTBackgroundView::eventFilter(watched, event);
}

}  // namespace kalvero
