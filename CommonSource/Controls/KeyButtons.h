#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace kalvero {

// Return presses a window's default button and Escape its cancel (or close)
// button, as the dialogs of the desktop do. Watches the keys that reach the
// window itself, that is the keys none of its controls took; a window that
// captures keys takes them before they get here. A key whose button is
// none, hidden or disabled still belongs to the window and does nothing.
class KeyButtons : public QObject {
  public:
    // Watches `window` from now until either is destroyed.
    explicit KeyButtons(QWidget& window);
    ~KeyButtons() override;
    KeyButtons(const KeyButtons&) = delete;
    KeyButtons& operator=(const KeyButtons&) = delete;

    // The buttons Return and Escape press; either may be none.
    void set(QAbstractButton* defaultButton, QAbstractButton* cancelButton);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Presses the button `event` stands for; true when the key was one of
    // the two.
    bool press(const QKeyEvent& event);

    QPointer<QWidget> window_;
    QPointer<QAbstractButton> defaultButton_;
    QPointer<QAbstractButton> cancelButton_;
};

}  // namespace kalvero
