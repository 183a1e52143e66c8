#include "CommonSource/Controls/ProgramLook.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QPalette>
#include <QWidget>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/WindowEdge.h"
#include "CommonSource/Controls/WindowOutline.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/CompositorWatch.h"
#include "platform/ui/PopupKeys.h"
#include "platform/ui/QtChild.h"

namespace kalvero {
namespace {

constexpr char kLookName[] = "kalvero-program-look";

// A menu, or the list a drop-down opens (a window of its own whose parent
// is the drop-down).
bool isPopup(const QWidget& widget) {
    return qobject_cast<const QMenu*>(&widget) != nullptr ||
           (widget.isWindow() && qobject_cast<const QComboBox*>(widget.parentWidget()) != nullptr);
}

// A window whose clear pixels let what is below show through; a drop
// shadow's window, which never takes input, has none of its own to show.
bool hasClearPixels(const QWidget& widget) {
    return widget.isWindow() && widget.testAttribute(Qt::WA_TranslucentBackground) &&
           !widget.windowFlags().testFlag(Qt::WindowTransparentForInput);
}

// The theme's colours for a pop-up: its ground, its titles, and the row
// under the pointer lit as a pressed button is.
void dressPopup(QWidget& popup) {
    QPalette colours = popup.palette();
    const QColor ground =
        Theme::color(AppParam::BackgroundColorLight, AppParam::MainBackgroundColorDark);
    const QColor text = Theme::color(AppParam::FontColorLight, AppParam::FontColorDark);
    const QColor lit =
        Theme::color(AppParam::ButtonHighlightColorLight, AppParam::ButtonHighlightColorDark);
    QColor dimmed = text;
    dimmed.setAlphaF(0.4F);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const QPalette::ColorRole role :
             {QPalette::Window, QPalette::Base, QPalette::Button}) {
            colours.setColor(group, role, ground);
        }
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text,
                                               QPalette::ButtonText, QPalette::HighlightedText}) {
            colours.setColor(group, role, text);
        }
        colours.setColor(group, QPalette::Highlight, lit);
    }
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        colours.setColor(QPalette::Disabled, role, dimmed);
    }
    colours.setColor(QPalette::Disabled, QPalette::Window, ground);
    colours.setColor(QPalette::Disabled, QPalette::Base, ground);
    popup.setPalette(colours);
    // A drop-down's list draws its rows as menu items, from the colours set
    // on the list itself over the menus' own.
    for (QAbstractItemView* list : popup.findChildren<QAbstractItemView*>()) {
        list->setPalette(colours);
    }
}

}  // namespace

void ProgramLook::install() {
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (application == nullptr ||
        application->findChild<ProgramLook*>(kLookName, Qt::FindDirectChildrenOnly) != nullptr) {
        return;
    }
    platform::makeChild<ProgramLook>(application);
    platform::PopupKeys::install(*application);
}

ProgramLook::ProgramLook(QApplication* application) : QObject(application) {
    setObjectName(kLookName);
    application->installEventFilter(this);
    platform::CompositorWatch::of(*application).observe(*this, [this] { reshapeWindows(); });
}

bool ProgramLook::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Resize) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) {
        return false;
    }
    // Dressed each time it opens, so a change of theme shows at the next; a
    // pop-up its owner dressed with a style sheet keeps that look.
    if (type == QEvent::Show && isPopup(*widget)) {
        if (widget->styleSheet().isEmpty()) {
            dressPopup(*widget);
        }
        WindowEdge::addTo(*widget);
    }
    // A window is shaped when shown and when resized while shown.
    if (hasClearPixels(*widget) && (type == QEvent::Show || widget->isVisible())) {
        fitShape(*widget);
    }
    return false;
}

void ProgramLook::reshapeWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && hasClearPixels(*window)) {
            fitShape(*window);
        }
    }
}

void ProgramLook::fitShape(QWidget& window) {
    auto* application = qobject_cast<QApplication*>(parent());
    if (platform::CompositorWatch::of(*application).compositing()) {
        if (!window.mask().isEmpty()) {
            window.clearMask();
        }
        return;
    }
    // The outline at the window's new size: its views may not be laid out
    // for it yet (a window laid out in its own resize handler is told after
    // this filter), and it takes no drawing.
    window.setMask(WindowOutline::region(window));
}

}  // namespace kalvero
