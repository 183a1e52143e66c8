#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <string>

class QWidget;

namespace kalvero {
class ZTButton;
class ZTTextField;
}  // namespace kalvero

namespace kalvero::q3 {

// The size and the common pieces of the dashboard panels: each panel lays its
// controls out at fixed places in a pane of this size, in the pane's top-left
// coordinates.
class DashboardLayout {
  public:
    DashboardLayout() = delete;

    static constexpr QSize kPanelSize{360, 280};
    static constexpr int kMargin = 20;
    static constexpr int kContentWidth = kPanelSize.width() - 2 * kMargin;

    // The panel's view, filling `pane` (a pane of the window's panel strip,
    // which owns it).
    static QWidget* view(QWidget* pane);
    // Deletes a panel's view with its panel, unless its pane already took it.
    static void deleteView(const QPointer<QWidget>& view);
    // The panel's title across the top.
    static ZTTextField* title(QWidget* parent);
    // A label of the given font size at `frame`, at least as tall as its text
    // with the field's margins (heightFor).
    static ZTTextField* label(QWidget* parent, const QRect& frame, double fontSize = 13);
    static int heightFor(const ZTTextField& field);
    // A push button at `frame`.
    static ZTButton* button(QWidget* parent, const QRect& frame);
};

}  // namespace kalvero::q3
