#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "CommonSource/Controls/ThemedDialog.h"
#include "platform/ui/FilePanel.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace kalvero {
class BackgroundView;
}

namespace kalvero::q2 {

class ZTButton;

// What the older program's dialogs share: a body in the fixed dialog colour
// with a white title and OK and Cancel at the bottom right; the opener's run
// under the main window's mask; and closeAllWindow(), by which the main window
// ends a dialog when its device goes: a file chooser over it is closed, the
// window goes out of sight at once and the run ends with 0 half a second
// later. That stop names this dialog's own run; a failure box the dialog
// itself has up is answered first, so the run really ends.
class Q2Dialog : public ThemedDialog {
  public:
    Q2Dialog(const QSize& size, const std::string& titleKey, const std::string& okKey = "OK");
    ~Q2Dialog() override;

    // Children of window(), valid while the window exists.
    BackgroundView* baseView = nullptr;
    QLabel* titleLabel = nullptr;
    ZTButton* okButton = nullptr;
    ZTButton* cancelButton = nullptr;

    // The opener's part, over the older program's main window; a new opening
    // is not closing yet.
    int runFromMainWindow(bool placeMask = true,
                          const std::function<void(int code)>& readResult = {}) override;
    void closeAllWindow();
    // Whether closeAllWindow() has been called for this opening.
    bool isClosing() const { return closing_; }

    // White text on the fields' grey.
    static void paintAsField(QWidget& widget);

    static constexpr int kMargin = 20;
    static constexpr int kButtonWidth = 110;
    static constexpr int kButtonHeight = 30;
    static constexpr int kTitleHeight = 24;

  protected:
    // The older program's main window controller.
    IDialogHost* mainWindowHost() const override;
    // A white caption on the body.
    QLabel* makeLabel(const QRect& frame, const QString& text, int fontSize = 13) const;
    // A one-line field in white on the fields' grey.
    QLineEdit* makeField(const QRect& frame) const;
    // A multi-line text view in white on the fields' grey.
    QPlainTextEdit* makeTextView(const QRect& frame) const;
    // The "..." button that opens a chooser, in the select colours.
    ZTButton* makeSelectButton(const QRect& frame) const;
    // A failure box with OK only.
    void showMessage(const std::string& messageKey);
    // Runs a chooser that closeAllWindow() can close.
    platform::FilePanel::Result runFilePanel(const platform::FilePanel::Request& request);
    // Puts the insertion point at the end of the field and gives it the focus.
    static void focusAtEnd(QLineEdit& field);
    int buttonTop() const;

  private:
    QSize size_;
    std::unique_ptr<platform::FilePanel> openPanel_;
    bool closing_ = false;
    bool showingMessage_ = false;
};

}  // namespace kalvero::q2
