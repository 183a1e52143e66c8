#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Drives the programs' real windows as a user does. Every click is handed to
// the window system's queue at the place where the control is drawn, in its
// top-level window's coordinates; Qt then finds the widget under the pointer,
// so a control that is hidden, covered, outside its window or behind a modal
// window is not reached, as it would not be under a real pointer.
namespace kalvero::test::input {

inline std::string describe(const QWidget* widget) {
    if (widget == nullptr) {
        return "nothing";
    }
    std::string text = widget->metaObject()->className();
    if (!widget->objectName().isEmpty()) {
        text += " '" + widget->objectName().toStdString() + "'";
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget);
        label && !label->text().isEmpty()) {
        text += " \"" + label->text().toStdString() + "\"";
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
        button && !button->text().isEmpty()) {
        text += " \"" + button->text().toStdString() + "\"";
    }
    return text;
}

// Why a user could not click the control at `at` (the control's own
// coordinates), or nothing when the pointer would reach it there.
inline std::optional<std::string> unreachable(QWidget& control, QPoint at) {
    if (!control.isVisible()) {
        return describe(&control) + " is not shown";
    }
    if (!control.rect().contains(at)) {
        return "the point lies outside " + describe(&control);
    }
    QWidget* window = control.window();
    if (window->windowHandle() == nullptr) {
        return "the window of " + describe(&control) + " has not been shown";
    }
    if (QWidget* modal = QApplication::activeModalWidget();
        modal != nullptr && modal != window && !modal->isAncestorOf(window) &&
        window->windowModality() == Qt::NonModal && window != QApplication::activePopupWidget()) {
        return describe(&control) + " is behind the modal " + describe(modal);
    }
    const QPoint inWindow = control.mapTo(window, at);
    if (!window->rect().contains(inWindow)) {
        return describe(&control) + " is drawn outside its window there";
    }
    QWidget* hit = window->childAt(inWindow);
    if (hit == nullptr) {
        hit = window;
    }
    if (hit != &control && !control.isAncestorOf(hit)) {
        return describe(&control) + " is covered there by " + describe(hit);
    }
    return std::nullopt;
}

inline QPoint centreOf(const QWidget& control) {
    return QPoint(control.width() / 2, control.height() / 2);
}

namespace detail {

enum class Action { Press, Release, Click, DoubleClick, Move };

inline ::testing::AssertionResult mouse(Action action, QWidget& control, std::optional<QPoint> at,
                                        Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    const QPoint point = at.value_or(centreOf(control));
    if (auto why = unreachable(control, point)) {
        return ::testing::AssertionFailure() << *why;
    }
    if (action != Action::Move && !control.isEnabled()) {
        return ::testing::AssertionFailure() << describe(&control) << " is disabled";
    }
    QWidget* window = control.window();
    QPointer<QWindow> handle = window->windowHandle();
    // QTest reads (0, 0) as "the window's centre", so a click at the very
    // corner goes one pixel to the right.
    QPoint inWindow = control.mapTo(window, point);
    if (inWindow.isNull()) {
        inWindow.setX(1);
    }
    switch (action) {
        case Action::Press:
            QTest::mousePress(handle, button, modifiers, inWindow);
            break;
        case Action::Release:
            QTest::mouseRelease(handle, button, modifiers, inWindow);
            break;
        case Action::Click:
            QTest::mouseClick(handle, button, modifiers, inWindow);
            break;
        case Action::DoubleClick:
            QTest::mouseDClick(handle, button, modifiers, inWindow);
            break;
        case Action::Move:
            // The pointer itself goes there too: what asks where it is (a
            // menu row left for its sub-menu) finds it where it was moved.
            QCursor::setPos(window->mapToGlobal(inWindow));
            QTest::mouseMove(handle, inWindow);
            break;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace detail

// A press and release of `button` at `at` (default: the control's centre).
inline ::testing::AssertionResult click(QWidget& control, std::optional<QPoint> at = std::nullopt,
                                        Qt::MouseButton button = Qt::LeftButton,
                                        Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return detail::mouse(detail::Action::Click, control, at, button, modifiers);
}

inline ::testing::AssertionResult press(QWidget& control, std::optional<QPoint> at = std::nullopt) {
    return detail::mouse(detail::Action::Press, control, at, Qt::LeftButton, Qt::NoModifier);
}

inline ::testing::AssertionResult release(QWidget& control,
                                          std::optional<QPoint> at = std::nullopt) {
    return detail::mouse(detail::Action::Release, control, at, Qt::LeftButton, Qt::NoModifier);
}

inline ::testing::AssertionResult moveTo(QWidget& control,
                                         std::optional<QPoint> at = std::nullopt) {
    return detail::mouse(detail::Action::Move, control, at, Qt::LeftButton, Qt::NoModifier);
}

// Two clicks as the window system delivers a double click.
inline ::testing::AssertionResult doubleClick(QWidget& control,
                                              std::optional<QPoint> at = std::nullopt) {
    return detail::mouse(detail::Action::DoubleClick, control, at, Qt::LeftButton, Qt::NoModifier);
}

// A key pressed and released in the window of `anyWidget`; it goes to that
// window's focus widget, as typed keys do.
inline void key(QWidget& anyWidget, Qt::Key keyCode,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* window = anyWidget.window();
    window->activateWindow();
    QTest::keyClick(window->windowHandle(), keyCode, modifiers);
}

inline void type(QWidget& anyWidget, const QString& text) {
    QWidget* window = anyWidget.window();
    window->activateWindow();
    for (const QChar c : text) {
        QTest::keyClick(window->windowHandle(), c.toLatin1());
    }
}

// Every shown widget of type T among all top-level windows (or under `root`)
// for which `match` holds, in creation order.
template <class T = QWidget>
std::vector<T*> shown(const std::function<bool(const T&)>& match = {}, QWidget* root = nullptr) {
    std::vector<T*> found;
    const auto consider = [&](QWidget* top) {
        if (!top->isVisible()) {
            return;
        }
        if (auto* self = qobject_cast<T*>(top); self != nullptr && (!match || match(*self))) {
            found.push_back(self);
        }
        for (T* widget : top->findChildren<T*>()) {
            if (widget->isVisible() && (!match || match(*widget))) {
                found.push_back(widget);
            }
        }
    };
    if (root != nullptr) {
        consider(root);
    } else {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            consider(top);
        }
    }
    return found;
}

// The one shown widget of type T whose text (a label's or a button's) is
// `text`, or none; the test fails when more than one shows it.
template <class T = QWidget>
T* withText(const QString& text, QWidget* root = nullptr) {
    const auto hasText = [&](const T& widget) {
        if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
            return label->text() == text;
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
            return button->text() == text;
        }
        return false;
    };
    const auto all = shown<T>(hasText, root);
    EXPECT_LE(all.size(), 1u) << "more than one control shows \"" << text.toStdString() << "\"";
    return all.empty() ? nullptr : all.front();
}

// Clicks the menu's item `text` where the open menu draws it.
inline ::testing::AssertionResult choose(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text() == text) {
            if (!action->isEnabled()) {
                return ::testing::AssertionFailure()
                       << "the menu item " << text.toStdString() << " is disabled";
            }
            return click(menu, menu.actionGeometry(action).center());
        }
    }
    return ::testing::AssertionFailure() << "the menu has no item " << text.toStdString();
}

// The window the user faces: a popup menu when one is open, else the
// innermost modal window, else none.
inline QWidget* frontWindow() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup;
    }
    return QApplication::activeModalWidget();
}

// Runs `act` once, on the event loop, when a window for which `match` holds
// is shown. Opening a dialog or a menu by a click starts a nested loop that
// returns only when it ends, so what the user does inside it is arranged
// before the click. Stops watching when destroyed.
class WhenShown {
  public:
    using Match = std::function<bool(QWidget&)>;
    using Act = std::function<void(QWidget&)>;

    WhenShown(Match match, Act act) : match_(std::move(match)), act_(std::move(act)) {
        timer_->setInterval(5);
        QObject::connect(timer_.get(), &QTimer::timeout, [this] { poll(); });
        timer_->start();
    }

    // The front window (popup or modal), whatever it is.
    explicit WhenShown(Act act)
        : WhenShown([](QWidget& window) { return &window == frontWindow(); }, std::move(act)) {}

    bool done() const { return done_; }

  private:
    void poll() {
        if (done_ || busy_) {
            return;
        }
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->windowHandle() != nullptr && match_(*top)) {
                busy_ = true;
                timer_->stop();
                done_ = true;
                act_(*top);
                busy_ = false;
                return;
            }
        }
    }

    Match match_;
    Act act_;
    std::unique_ptr<QTimer> timer_ = std::make_unique<QTimer>();
    bool done_ = false;
    bool busy_ = false;
};

}  // namespace kalvero::test::input
