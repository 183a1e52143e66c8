/*
 * Makes a text field that can be neither edited nor selected, so its text changes through code
 * alone.
 */
#include "q3app/KeyboardView/LabelField.h"

#include "CommonSource/Controls/ZTTextField.h"
#include "platform/ui/QtChild.h"

namespace kalvero::q3 {

ZTTextField* makeLabelField(QWidget* parent, const QRect& frame, const QString& text,
                            Qt::Alignment alignment) {
    // The pointer is returned for further styling, as legendLabel does with the font.
    auto* field = platform::makeChild<ZTTextField>(parent);
    field->setGeometry(frame);
    field->setEditable(false);
    field->setSelectable(false);
    field->setAlignment(alignment);
    field->setText(text);
    return field;
}

}  // namespace kalvero::q3
