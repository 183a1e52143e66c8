/*
 * A line edit that is an entry or, when neither editable nor selectable, a label; both setters go
 * through updateInteraction(), which sets margins, focus and mouse handling together. Edits reach
 * the derived class's filterEdit() through the validator, while setStringValue() raises a flag
 * that skips it. The constructor does not call applyThemeColours(), which alone sets
 * groundColour_, so it has to run before a ground is painted.
 */
#include "CommonSource/Controls/ThemedLineEdit.h"

#include <QPainter>

#include "CommonSource/Controls/LineEditValidator.h"
#include "CommonSource/Controls/SystemColor.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"

namespace kalvero {

ThemedLineEdit::ThemedLineEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setFont(platform::UiFont::system(13));
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // The lambda puts off the call to filterEdit(), which is pure virtual here, until an edit is
    // made on the finished derived object.
    setValidator(platform::makeChild<LineEditValidator>(  // owned by the field
        this, [this](QString& input) { return filterUnlessProgram(input); }));
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (action) {
            action();
        }
    });
    updateInteraction();
}

QValidator::State ThemedLineEdit::filterUnlessProgram(QString& input) {
    return settingText_ ? QValidator::Acceptable : filterEdit(input);
}

void ThemedLineEdit::setStringValue(const QString& text) {
    // Qt validates inside setText() too, so the flag stays up for the whole call; otherwise
    // filterEdit() could replace the program's text.
    settingText_ = true;
    setText(text);
    settingText_ = false;
}

void ThemedLineEdit::setEditable(bool editable) {
    editable_ = editable;
    updateInteraction();
}

void ThemedLineEdit::setSelectable(bool selectable) {
    selectable_ = selectable;
    updateInteraction();
}

bool ThemedLineEdit::isPlainLabel() const {
    return !editable_ && !selectable_;
}

void ThemedLineEdit::updateInteraction() {
    // An entry keeps room around its text for the frame; a label gives its
    // text the whole height, so a short label still shows the descenders.
    const int margin = isPlainLabel() ? 0 : kEntryMargin;
    setTextMargins(1, margin, 1, margin);
    setReadOnly(!editable_);
    setFocusPolicy(editable_ || selectable_ ? Qt::StrongFocus : Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents, !editable_ && !selectable_);
    update();
}

void ThemedLineEdit::applyThemeColours() {
    QPalette colours = palette();
    const QColor text = Theme::color(AppParam::FontColorDarkGray1, AppParam::FontColorWhite);
    // The same colours in all three groups keep the text from changing when the window loses focus
    // or the field is disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Text, text);
        // The field paints its own ground.
        colours.setColor(group, QPalette::Base, Qt::transparent);
    }
    setPalette(colours);
    groundColour_ = Theme::color(SystemColor::white, AppParam::BackgroundColorDark);
}

void ThemedLineEdit::paintEvent(QPaintEvent* event) {
    if (drawsBackground()) {
        // The block ends this painter before the base class opens its own on the same widget.
        QPainter ground(this);
        ground.fillRect(rect(), groundColour_);
    }
    if (isPlainLabel() && !fitsWidth()) {
        paintElided();
    } else {
        QLineEdit::paintEvent(event);
    }
    if (drawsBackground()) {
        QPainter frame(this);
        frame.setPen(QPen(Theme::color(SystemColor::black, SystemColor::white), 1.0));
        // A one-pixel pen covers one pixel more than the rectangle's size: a frameRect() 99 wide
        // spans 100 pixels.
        frame.drawRect(frameRect());
    }
}

bool ThemedLineEdit::fitsWidth() const {
    // In a contents width of 100 the side margins leave 98: a label's text 98 wide fits, one of 99
    // is elided.
    return fontMetrics().horizontalAdvance(text()) <= textArea().width();
}

QRect ThemedLineEdit::textArea() const {
    return contentsRect().marginsRemoved(textMargins());
}

void ThemedLineEdit::paintElided() {
    // A label too long for its place ends in "…" rather than being cut.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    const QRect area = textArea();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    painter.drawText(area, static_cast<int>(alignment()) | Qt::TextSingleLine, shown);
}

}  // namespace kalvero
