#pragma once

#include <QObject>
#include <optional>

class QApplication;
class QEvent;

namespace kalvero::platform {

// While a pop-up (a drop-down's list, a menu) is open, the keys are its own,
// as users expect: Escape closes it and leaves the window below as it was,
// the arrows and Return choose in it. An X server sends them to the pop-up,
// which holds the keyboard while it is open; a Wayland compositor may leave
// the keyboard with the window below, and the keys would then reach that
// window's controls and buttons (Escape would cancel the whole dialog). Such
// keys are handed on to the pop-up. A key the pop-up took at its first notice
// (a list closes on Escape as the key is announced) goes no further either.
// One per application.
class PopupKeys : public QObject {
  public:
    static void install(QApplication& application);

    // Made by install(), as a child of the application.
    explicit PopupKeys(QApplication* application);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The key announced (ShortcutOverride) while a pop-up was open, until it
    // is pressed.
    std::optional<int> popupKey_;
};

}  // namespace kalvero::platform
