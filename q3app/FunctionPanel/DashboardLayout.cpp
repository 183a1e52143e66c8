#include "q3app/FunctionPanel/DashboardLayout.h"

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
    const std::unique_ptr<QWidget> owned(view.data());
}

ZTTextField* DashboardLayout::title(QWidget* parent) {
    auto* field = label(parent, QRect(kMargin, 14, kContentWidth, 28), 18);
    field->setFont(platform::UiFont::bold(18));
    return field;
}

ZTTextField* DashboardLayout::label(QWidget* parent, const QRect& frame, double fontSize) {
    auto* field = platform::makeChild<ZTTextField>(parent);
    field->setGeometry(frame);
    field->setFont(platform::UiFont::system(fontSize));
    return field;
}

ZTButton* DashboardLayout::button(QWidget* parent, const QRect& frame) {
    auto* push = platform::makeChild<ZTButton>(parent);
    push->setGeometry(frame);
    push->setFont(platform::UiFont::system(13));
    return push;
}

}  // namespace kalvero::q3
