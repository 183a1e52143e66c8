/*
 * Paints a button in two passes, the layer (or a subclass's paintBody) first and the cell over it,
 * and asks for a repaint when the image, the cell or the hover state changes.
 */
#include "CommonSource/Controls/ThemedButton.h"

#include <QPainter>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/UiFont.h"

namespace kalvero {

// The cell must not be null: painting and the hover handlers dereference it.
ThemedButton::ThemedButton(QWidget* parent, std::unique_ptr<ButtonCell> cell)
    : QAbstractButton(parent),
      contentTintColor(Theme::color(AppParam::FontColorDarkGray1, AppParam::FontColorWhite)),
      cell_(std::move(cell)) {
    setFont(platform::UiFont::system(13));
    setFocusPolicy(Qt::NoFocus);
}

// Destroys the old cell, so references from cell() and pointers from cellAs() end here; the new
// cell must not be null either.
void ThemedButton::setCell(std::unique_ptr<ButtonCell> cell) {
    cell_ = std::move(cell);
    update();
}

void ThemedButton::setImage(const QImage& image) {
    image_ = image;
    update();
}

void ThemedButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    cell_->inMouse = true;
    update();
}

void ThemedButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    cell_->inMouse = false;
    update();
}

void ThemedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBody(painter);
    cell_->draw(painter, QRectF(rect()), *this);
}

void ThemedButton::paintBody(QPainter& painter) {
    layer_.paintBackground(painter, QRectF(rect()));
}

}  // namespace kalvero
