/*
 * Gives the main window its fixed look and turns Qt's window events into callbacks for its owner.
 * The constructor sets the palette, the frameless flag and the size once. After that the window
 * decides nothing itself: a close event is refused and passed on as a request, and a change in
 * modal blocking is reported before Qt's own handling runs.
 */
#include "q2app/MainWindow/MainWindow.h"

#include <QCloseEvent>
#include <QPalette>

#include "platform/ui/QtColor.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {
namespace {

// The window's one dark look, for every control that takes its colours from
// the palette (text fields, sliders, scroll bars), whatever the desktop's.
QPalette darkPalette() {
    const QColor ground = platform::toQColor(AppParam::BackgroundColor);
    const QColor field(64, 64, 64);
    const QColor grey(128, 128, 128);
    QPalette colours;
    // The three groups differ only in text and Base: disabled text is grey instead of white, and a
    // disabled field takes the window's ground colour instead of (64, 64, 64), so it sinks into
    // the background.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? grey : QColor(Qt::white);
        colours.setColor(group, QPalette::Window, ground);
        colours.setColor(group, QPalette::WindowText, text);
        colours.setColor(group, QPalette::Base, disabled ? ground : field);
        colours.setColor(group, QPalette::AlternateBase, field);
        colours.setColor(group, QPalette::Text, text);
        colours.setColor(group, QPalette::PlaceholderText, grey);
        colours.setColor(group, QPalette::Button, QColor(60, 60, 60));
        colours.setColor(group, QPalette::ButtonText, text);
        colours.setColor(group, QPalette::BrightText, Qt::white);
        colours.setColor(group, QPalette::Highlight, QColor(114, 110, 109));
        colours.setColor(group, QPalette::HighlightedText, Qt::white);
        colours.setColor(group, QPalette::Light, QColor(90, 90, 90));
        colours.setColor(group, QPalette::Midlight, QColor(75, 75, 75));
        colours.setColor(group, QPalette::Mid, QColor(50, 50, 50));
        colours.setColor(group, QPalette::Dark, QColor(35, 35, 35));
        colours.setColor(group, QPalette::Shadow, Qt::black);
        colours.setColor(group, QPalette::ToolTipBase, field);
        colours.setColor(group, QPalette::ToolTipText, Qt::white);
    }
    return colours;
}

}  // namespace

MainWindow::MainWindow() {
    setPalette(darkPalette());
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("KALVERO Q2 Software"));
    setFixedSize(kWidth, kHeight);
}

bool MainWindow::event(QEvent* event) {
    const bool blocked = event->type() == QEvent::WindowBlocked;
    // Both callbacks are optional, so an unset one is skipped. The event still goes on to QWidget,
    // which must see it whether or not anyone listens.
    if ((blocked || event->type() == QEvent::WindowUnblocked) && onBlocked) {
        onBlocked(blocked);
    }
    return QWidget::event(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The window stays until the quit path has agreed and ended the program.
    event->ignore();
    // Without a callback the request ends here, and the window stays open because the event was
    // already ignored.
    if (onCloseRequest) {
        onCloseRequest();
    }
}

}  // namespace kalvero::q2
