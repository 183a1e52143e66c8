#pragma once

#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/NotificationCenter.h"

class QAbstractButton;
class QTimer;
class QWidget;

namespace kalvero {

class IDialogHost;
class KeyButtons;
class WindowShadow;

// What every modal dialog of the programs shares: a frameless window with a
// clear background whose body is the dialog's base view; a 0.1 s timer that
// keeps pending events flowing while the dialog runs; a move to initPosition
// and listening for "pluginOffClose" as the window first shows; a modal run
// ended with the dialog's result code; closing stops the timer and the
// listening. The window belongs to the window it opens over (its transient
// parent) before it first shows. Dialogs derive from it and build their controls on window().
// Return presses the dialog's default button and Escape its cancel (or
// close) button, as the dialogs of the desktop do.
class ThemedDialog : public QObject {
  public:
    struct Options {
        // Move to initPosition as the window shows.
        bool movesToInitPosition = true;
        // Once moved there, close with 0 when the keyboard is unplugged.
        bool listensForUnplug = true;
        // A drop shadow under the window: a WindowShadow, or where every
        // window is composited (Wayland) a SurfaceShadow in the window's own
        // surface. Every dialog has an edge where nothing composites (a
        // WindowEdge).
        bool castsShadow = true;
    };

    explicit ThemedDialog(const QSize& size);
    ThemedDialog(const QSize& size, Options options);
    ~ThemedDialog() override;

    // The dialog window; none once the opener has closed it.
    QWidget* window() const { return window_.get(); }
    // Screen point (bottom-left coordinates) the window's origin moves to when
    // it shows; set by the opener.
    std::optional<QPointF> initPosition;

    // Runs the window application-modal; returns the code the dialog ended with.
    int runModal();
    // Ends this dialog's own modal run; never the run of a box opened over it.
    void endModal(int code);
    // Closes the window (stopping the timer and the listening) and drops it.
    void closeWindow();

    // The opener's part for dialogs of the main window: place the dialog
    // centred 80 points below the main window's top, lay the dialog mask
    // (when `placeMask`), run, take the mask off, let `readResult` read the
    // controls with the code, close. Returns the code.
    virtual int runFromMainWindow(bool placeMask,
                                  const std::function<void(int code)>& readResult = {});
    // Sets initPosition centred 80 points below the top of `mainFrame`
    // (bottom-left coordinates).
    void placeBelowTopOf(const QRectF& mainFrame);

    bool isListeningForUnplug() const { return unplugObserver_.has_value(); }

    // The buttons Return and Escape press (see KeyButtons); either may be
    // none. Set by the dialog once its buttons exist.
    void setKeyButtons(QAbstractButton* defaultButton, QAbstractButton* cancelButton);

  protected:
    // The main window's controller the dialog opens over; the newer programs'
    // by default, a program with a main controller of its own gives that.
    virtual IDialogHost* mainWindowHost() const;
    // The window the dialog belongs to: the dialog or box whose modal run is
    // innermost, else the main window.
    QWidget* ownerWindow() const;
    virtual void windowDidBecomeKey();
    virtual void windowWillClose();
    virtual void polling();
    virtual void pluginOffWindowCloseNotification();

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void stopListening();
    // Makes the window the transient child of ownerWindow().
    void belongToOwner();
    // The view the window's edge runs round: the window, or where the
    // shadow is drawn in the window's surface, the body inside its margin
    // (made on the first call).
    QWidget& edged();

    Options options_;
    std::unique_ptr<QWidget> window_;
    // Declared after the window, so it stops following it first.
    std::unique_ptr<WindowShadow> shadow_;
    // The dialog's views inside the shadow's margin, where the window's own
    // surface holds the shadow; a child of the window.
    QPointer<QWidget> body_;
    std::unique_ptr<QTimer> pollingTimer_;
    std::optional<platform::NotificationCenter::ObserverId> unplugObserver_;
    // Declared after the window, so it lets go of the window first.
    std::unique_ptr<KeyButtons> keyButtons_;
};

}  // namespace kalvero
