#include "CommonSource/Controls/ZTPopupButton.h"

#include <QPainter>
#include <QPainterPath>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/UiFont.h"

namespace kalvero {

ZTPopupButton::ZTPopupButton(QWidget* parent)
    : QComboBox(parent),
      contentTintColor(Theme::color(AppParam::FontColorDarkGray1, AppParam::FontColorWhite)) {
    setFocusPolicy(Qt::NoFocus);
    setFont(platform::UiFont::system(13));
}

void ZTPopupButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Corner radius 1 on all four corners.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 1, 1);
    painter.setClipPath(shape);
    const QRectF frame(rect());
    cell_.drawBorderAndBackground(painter, frame);
    cell_.drawTitle(painter, frame, *this);
}

void ZTPopupButton::setPopupMenu(std::unique_ptr<QMenu> menu) {
    popupMenu_ = std::move(menu);
}

void ZTPopupButton::showPopup() {
    if (menuWillOpen) {
        menuWillOpen();
    }
    if (!popupMenu_) {
        QComboBox::showPopup();
        return;
    }
    popupMenu_->exec(mapToGlobal(rect().bottomLeft()));
    if (menuDidClose) {
        menuDidClose();
    }
}

void ZTPopupButton::hidePopup() {
    QComboBox::hidePopup();
    if (menuDidClose) {
        menuDidClose();
    }
}

}  // namespace kalvero
