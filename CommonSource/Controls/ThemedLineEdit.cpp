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
    setTextMargins(1, 6, 1, 6);
    setAttribute(Qt::WA_MacShowFocusRect, false);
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

void ThemedLineEdit::updateInteraction() {
    setReadOnly(!editable_);
    setFocusPolicy(editable_ || selectable_ ? Qt::StrongFocus : Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents, !editable_ && !selectable_);
    update();
}

void ThemedLineEdit::applyThemeColours() {
    QPalette colours = palette();
    const QColor text = Theme::color(AppParam::FontColorDarkGray1, AppParam::FontColorWhite);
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
        QPainter ground(this);
        ground.fillRect(rect(), groundColour_);
    }
    QLineEdit::paintEvent(event);
    if (drawsBackground()) {
        QPainter frame(this);
        frame.setPen(QPen(Theme::color(SystemColor::black, SystemColor::white), 1.0));
        frame.drawRect(frameRect());
    }
}

}  // namespace kalvero
