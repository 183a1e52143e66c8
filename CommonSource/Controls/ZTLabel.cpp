/*
 * Sets up a text label that takes no focus or selection and keeps its text colour in the palette.
 * Theme colours are looked up when the label is built or its enabled state is set, and stay until
 * the next call.
 */
#include "CommonSource/Controls/ZTLabel.h"

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/UiFont.h"

namespace kalvero {

ZTLabel::ZTLabel(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    setFrameShape(QFrame::NoFrame);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setFont(platform::UiFont::system(13));
    setTextColor(Theme::color(AppParam::FontColorDarkGray1, AppParam::FontColorWhite));
}

void ZTLabel::setTextColor(const QColor& color) {
    // Works on a copy: the label changes only when the whole palette is set back.
    QPalette colours = palette();
    // The label picks its own colour for the disabled state too.
    colours.setColor(QPalette::Active, QPalette::WindowText, color);
    colours.setColor(QPalette::Inactive, QPalette::WindowText, color);
    colours.setColor(QPalette::Disabled, QPalette::WindowText, color);
    setPalette(colours);
}

QColor ZTLabel::textColor() const {
    return palette().color(QPalette::Active, QPalette::WindowText);
}

// Replaces a colour given through setTextColor(), so a custom colour has to be set after this
// call.
void ZTLabel::setEnableWithStringColor(bool enable) {
    setEnabled(enable);
    if (enable) {
        setTextColor(Theme::color(AppParam::FontColorDarkGray1, AppParam::FontColorWhite));
    } else {
        setTextColor(Theme::color(AppParam::FontColorLightGray1, AppParam::FontColorDarkGray1));
    }
}

}  // namespace kalvero
