/*
 * Creates the parts the dashboard panels are built from: a fixed-size view inside a pane, then
 * text fields and buttons as children of the parent passed in. The title is a label with its own
 * font, and label takes its minimum height from heightFor.
 */
#include "q3app/FunctionPanel/DashboardLayout.h"

#include <QFontMetrics>
#include <algorithm>
#include <memory>

#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"

namespace kalvero::q3 {

QWidget* DashboardLayout::view(QWidget* pane) {
    auto* view = platform::makeChild<QWidget>(pane);
    view->setGeometry(QRect(QPoint(0, 0), kPanelSize));
    view->show();
    return view;
}

void DashboardLayout::deleteView(const QPointer<QWidget>& view) {
    // The QPointer is null once the pane has deleted the view, and deleting null does nothing, so
    // the view is never deleted twice.
    const std::unique_ptr<QWidget> owned(view.data());
}

ZTTextField* DashboardLayout::title(QWidget* parent) {
    // The height of 0 leaves it to label to choose one from the font.
    auto* field = label(parent, QRect(kMargin, 12, kContentWidth, 0), 18);
    field->setFont(platform::UiFont::bold(18));
    return field;
}

ZTTextField* DashboardLayout::label(QWidget* parent, const QRect& frame, double fontSize) {
    auto* field = platform::makeChild<ZTTextField>(parent);
    // The font comes first because heightFor measures it: a font height of 16 makes the field at
    // least 28 tall.
    field->setFont(platform::UiFont::system(fontSize));
    field->setGeometry(frame.x(), frame.y(), frame.width(),
                       std::max(frame.height(), heightFor(*field)));
    return field;
}

int DashboardLayout::heightFor(const ZTTextField& field) {
    // An entry keeps 6 points above and below its text; labels stand as tall.
    return QFontMetrics(field.font()).height() + 12;
}

ZTButton* DashboardLayout::button(QWidget* parent, const QRect& frame) {
    auto* push = platform::makeChild<ZTButton>(parent);
    push->setGeometry(frame);
    push->setFont(platform::UiFont::system(13));
    return push;
}

}  // namespace kalvero::q3
