#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CommonSource/Controls/CustomKeyTextFieldDelegate.h"
#include "platform/ui/KeyChordCapture.h"

class QAbstractButton;
class QWidget;

namespace kalvero {

class CustomKeyTextField;

namespace platform {
class KeyCapture;
}

// The chord editing both programs' key dialogs share: a click into the chord
// field starts a capture of the keys the dialog's window receives, the field
// shows the chord in display order (the placeholder when it ends empty) and
// OK is enabled only while no capture runs and the chord is not empty. The
// dialogs differ in the parameters.
class KeyChordEditor : public CustomKeyTextFieldDelegate {
  public:
    struct Parameters {
        // Whether labels follow the JIS layout, asked at each use.
        std::function<bool()> jisKeyDisplay;
        // Keys that never join a chord.
        std::vector<std::int64_t> ignoredKeys;
    };

    explicit KeyChordEditor(Parameters parameters);
    ~KeyChordEditor() override;

    // Starts taking the window's keys for the field; the field and the
    // button are the window's children.
    void attach(QWidget& window, CustomKeyTextField& field, QAbstractButton& okButton);
    // The window closes: its keys are no longer taken.
    void detach();

    std::vector<std::int64_t>& customKeyCodeList() { return chord_.customKeyCodeList; }
    const platform::KeyChordCapture& chord() const { return chord_; }
    // Where the capture hands the window's keys.
    platform::KeyCaptureReceiver& keys() { return chord_; }

    // Shows the chord, sorted into display order in place.
    void showCustomText();
    // OK or Cancel: later events change nothing.
    void close() { chord_.close(); }
    void clickTextField() override;

  private:
    bool hasLabel(std::int64_t keyCode) const;
    void chordChanged(bool captureEnded);
    void enableDisableOKButton();

    Parameters parameters_;
    platform::KeyChordCapture chord_;
    QPointer<CustomKeyTextField> field_;
    QPointer<QAbstractButton> okButton_;
    std::unique_ptr<platform::KeyCapture> capture_;
};

}  // namespace kalvero
