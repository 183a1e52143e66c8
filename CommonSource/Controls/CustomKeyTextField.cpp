/*
 * A read-only line edit that acts as a capture box: a press clears the text, raises the capturing
 * flag and tells the delegate, and painting shows the flag as a stronger frame. Nothing here reads
 * keys or lowers the flag; that is left to the field's user.
 */
#include "CommonSource/Controls/CustomKeyTextField.h"

#include <QMouseEvent>
#include <QPainter>

#include "CommonSource/Controls/CustomKeyTextFieldDelegate.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/UiFont.h"

namespace kalvero {

CustomKeyTextField::CustomKeyTextField(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setFrame(false);
    setFocusPolicy(Qt::StrongFocus);
    setFont(platform::UiFont::system(13));
    setAlignment(Qt::AlignCenter);
    setColor();
}

void CustomKeyTextField::setColor() {
    QPalette colours = palette();
    colours.setColor(QPalette::Text,
                     Theme::color(AppParam::FontColorLight, AppParam::FontColorDark));
    colours.setColor(QPalette::Base, Theme::color(AppParam::ShortCutEditColorLight,
                                                  AppParam::ShortCutEditColorDark));
    setPalette(colours);
}

void CustomKeyTextField::setColours(const QColor& text, const QColor& ground) {
    QPalette colours = palette();
    colours.setColor(QPalette::Text, text);
    colours.setColor(QPalette::Base, ground);
    setPalette(colours);
}

// The text is cleared and the flag raised before the delegate is called, so the delegate finds the
// field already empty and capturing, and any text it sets stays.
void CustomKeyTextField::didClick() {
    setText(QString());
    isFocusTextbox = true;
    if (delegate2 != nullptr) {
        delegate2->clickTextField();
    }
    update();
}

void CustomKeyTextField::mousePressEvent(QMouseEvent* event) {
    didClick();
    QLineEdit::mousePressEvent(event);
}

void CustomKeyTextField::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    // A frame in the text colour while the field listens for keys.
    QPainter painter(this);
    QColor frame = palette().color(QPalette::Text);
    frame.setAlphaF(isFocusTextbox ? 0.9 : 0.3);
    painter.setPen(frame);
    // drawRect's one-pixel outline reaches one pixel past the rectangle's size, so a 100-wide
    // field needs 99 to keep its right edge visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace kalvero
