#pragma once

#include <QPointF>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "CommonSource/Controls/CustomKeyTextFieldDelegate.h"
#include "platform/ui/KeyChordCapture.h"

class QLabel;
class QWidget;

namespace kalvero {
class CustomKeyTextField;
namespace platform {
class KeyCapture;
}
}  // namespace kalvero

namespace kalvero::q2 {

class Q2Dialog;
class ZTButton;

// Captures the key combination a mouse button is to send: a click into the
// field starts the capture, the keys then held make the chord (at most three
// modifiers and one other key), releasing them all ends it. Keys are taken
// only while the dialog is the active window. One instance serves the whole
// program; each opening builds its window anew with loadUI().
class DialogCustomKeySetting : public CustomKeyTextFieldDelegate {
    // First, so that customKeyCodeList can name its list.
    platform::KeyChordCapture chord_;

  public:
    static DialogCustomKeySetting& sharedManager();
    ~DialogCustomKeySetting() override;

    // The chord as virtual key codes: filled by the opener, read after OK.
    std::vector<std::int64_t>& customKeyCodeList;

    // Children of window(), valid while the window exists.
    QLabel* titleLabel = nullptr;
    CustomKeyTextField* textCustomKey = nullptr;
    ZTButton* okButton = nullptr;
    ZTButton* cancelButton = nullptr;

    // A fresh window with an empty chord, the placeholder and OK disabled.
    void loadUI();
    // The dialog window; none while the dialog is not showing.
    QWidget* window() const;
    // Where the window's origin goes when it first becomes active.
    std::optional<QPointF>& initPosition();
    // The opener's run under the main window's mask; the window is let go
    // afterwards. Returns 1 for OK, 0 for Cancel or unplug.
    int runFromMainWindow();
    void closeAllWindow();

    // Shows the chord, sorted into display order in place.
    void showCustomText();
    void pushOK();
    void pushCancel();
    void clickTextField() override;

    bool isWindowClose() const { return chord_.isClosed(); }
    const std::vector<std::int64_t>& pressKeyList() const { return chord_.pressKeyList(); }

  private:
    DialogCustomKeySetting();
    void chordChanged(bool captureEnded);
    void enableDisableOKButton();

    std::unique_ptr<Q2Dialog> dialog_;
    std::unique_ptr<platform::KeyCapture> capture_;
};

}  // namespace kalvero::q2
