#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>

class QKeyEvent;
class QWidget;

namespace kalvero::platform {

// What a key capture hands its keys to: a key (a virtual key code of
// MacKeyCode) going down or up, or a change of the modifier keys with the
// device bits of every modifier held.
class KeyCaptureReceiver {
  public:
    virtual ~KeyCaptureReceiver() = default;
    virtual void keyDown(int keyCode) = 0;
    virtual void keyUp(int keyCode) = 0;
    virtual void flagsChanged(int keyCode, std::uint32_t modifierFlags) = 0;
};

// Takes the keyboard for a dialog while that dialog is the active window:
// every key event addressed to it is handed to the handler and consumed, so
// Escape, Return and the Delete keys never reach its controls nor end the
// dialog. Keys of other windows pass unchanged. Modifier keys become modifier changes with their
// device bits (left and right apart), Caps Lock a change of its own key, and
// auto-repeat is dropped. Lives in the application's event filter chain from
// construction to destruction.
class KeyCapture : public QObject {
  public:
    // Device bits of the modifier keys in a modifier change.
    static constexpr std::uint32_t kCapsLockFlag = 0x10000;
    static std::uint32_t modifierBit(int keyCode);
    static bool isModifierKey(int keyCode);

    // The receiver outlives the capture.
    KeyCapture(QWidget& window, KeyCaptureReceiver& receiver);
    ~KeyCapture() override;

    KeyCapture(const KeyCapture&) = delete;
    KeyCapture& operator=(const KeyCapture&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool addressedToWindow(QObject* watched) const;
    void deliver(const QKeyEvent& event);

    QPointer<QWidget> window_;
    KeyCaptureReceiver& receiver_;
    std::uint32_t heldModifiers_ = 0;
};

}  // namespace kalvero::platform
