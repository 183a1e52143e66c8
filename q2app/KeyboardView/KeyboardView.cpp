/*
 * Stacks the planes of the keyboard picture and turns left-button presses, drags and releases into
 * a key pick. mouseDown decides whether a pick starts, mouseDragged reshapes it in the area modes,
 * and mouseUp lets the delegate apply it before it is cleared. The pick lives both in the crop
 * view's set and in the select flags of the keyboard entry, so the two have to be cleared
 * together.
 */
#include "q2app/KeyboardView/KeyboardView.h"

#include <QMouseEvent>
#include <QPixmap>

#include "CommonSource/Controls/LayerImageView.h"
#include "platform/ui/QtChild.h"
#include "q2app/KeyboardView/ConnectedKeyboard.h"
#include "q2app/KeyboardView/KeyboardCropView.h"
#include "q2app/KeyboardView/KeyboardIlluminationView.h"
#include "q2app/KeyboardView/KeyboardViewDelegate.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

using platform::Point;

namespace {

// Where on the picture a pick may start.
constexpr platform::Rect kKeyboardRect{Point{2, 205}, platform::Size{996, 330}};

}  // namespace

KeyboardView::KeyboardView(QWidget* parent)
    : QWidget(parent),
      keyboardBodyLayer(LayerImageView::makeStacked(this)),
      keyboardKeytopLayer(LayerImageView::makeStacked(this)),
      keyboardIlluminationView(platform::makeChild<KeyboardIlluminationView>(this)),
      keyboardCropView(platform::makeChild<KeyboardCropView>(this)) {
    keyboardCropView->keyboardRect = kKeyboardRect;
    keyboardCropView->clearCrop();
    // The flags belong to the keyboard entry and not to this view, so a new view could otherwise
    // start with an old pick.
    clearKeySelect();
}

void KeyboardView::setBodyImage(std::optional<QImage> image) {
    bodyImage = std::move(image);
    keyboardBodyLayer->setPicture(bodyImage);
}

void KeyboardView::setButtonImage(std::optional<QImage> image) {
    buttonImage = std::move(image);
    keyboardKeytopLayer->setPicture(buttonImage);
}

void KeyboardView::clearPick() {
    keyboardCropView->clearCrop();
    clearKeySelect();
    keyboardIlluminationView->update();
}

// A press that fails a test leaves isMouseCaptured false, and the drag and release after it then
// do nothing. One at (500, 100) fails, as the rectangle starts at y 205.
void KeyboardView::mouseDown(const Point& point) {
    isMouseCaptured = false;
    if (AppParam::appCropMode == CropMode::None ||
        !platform::contains(keyboardCropView->keyboardRect, point) ||
        AppParam::paintColor == AppParam::kClear) {
        return;
    }
    isMouseCaptured = true;
    clearKeySelect();
    _originalMouseLocation = point;
    if (keyboardCropView->setCrop(point, point)) {
        keyboardIlluminationView->update();
    }
}

void KeyboardView::mouseDragged(const Point& point) {
    const bool areaMode =
        AppParam::appCropMode == CropMode::Area || AppParam::appCropMode == CropMode::AreaButton;
    if (!isMouseCaptured || !areaMode) {
        return;
    }
    // Measured from the first point each time, so dragging back shrinks the pick. The repaint does
    // not wait for a hit, because keys that dropped out must lose their colour.
    keyboardCropView->setCrop(_originalMouseLocation, point);
    keyboardIlluminationView->update();
}

void KeyboardView::mouseUp() {
    if (!isMouseCaptured) {
        return;
    }
    if (delegate) {
        delegate->applyKeySelect(this);
    }
    // Has to follow the delegate's call, as it erases the pick being applied.
    clearPick();
}

void KeyboardView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (QWidget* plane :
         {static_cast<QWidget*>(keyboardBodyLayer), static_cast<QWidget*>(keyboardKeytopLayer),
          static_cast<QWidget*>(keyboardIlluminationView),
          static_cast<QWidget*>(keyboardCropView)}) {
        // Planes of the same size as the view share its coordinates, so a picked point and a
        // painted key line up.
        plane->setGeometry(rect());
    }
}

void KeyboardView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        mouseDown(upwards(event->position()));
    }
    QWidget::mousePressEvent(event);
}

void KeyboardView::mouseMoveEvent(QMouseEvent* event) {
    // A move event names no button of its own, so the held ones are checked.
    if (event->buttons() & Qt::LeftButton) {
        mouseDragged(upwards(event->position()));
    }
    QWidget::mouseMoveEvent(event);
}

void KeyboardView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        mouseUp();
    }
    QWidget::mouseReleaseEvent(event);
}

// In a view 600 high, a click 100 from the top becomes y = 500, matching the flip of paintUpwards.
Point KeyboardView::upwards(const QPointF& position) const {
    return Point{position.x(), height() - position.y()};
}

}  // namespace kalvero::q2
