/*
 * Builds a fixed-size modal box from three localisation keys and reports the user's choice as a
 * number. The constructor settles the main window's mask first, then creates the children, then
 * fills in the texts; applyTexts writes through the pointers that buildLayout sets, so these two
 * can't change places. Both buttons lead to end(), which undoes the mask if this box put it up and
 * then ends the modal run with the button's code.
 */
#include "q2app/Controls/DialogMessageBox.h"

#include <QWidget>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Theme.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

namespace {

// With these sizes the message area is 400 by 80 at (20, 20) and ends at y 100. The buttons start
// at 170 - 20 - 30 = 120, OK at x 300 and Cancel at x 170, which leaves the gap of 10 between
// them.
constexpr int kWidth = 440;
constexpr int kHeight = 170;
constexpr int kMargin = 20;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 30;
constexpr int kButtonGap = 10;

// The older program's boxes never close on the unplug notification; the main
// window ends them through their buttons.
// The older program's windows keep their flat look.
const ThemedDialog::Options kOptions{
    .movesToInitPosition = true, .listensForUnplug = false, .castsShadow = false};

}  // namespace

DialogMessageBox::DialogMessageBox(const std::string& messageKey, const std::string& okKey,
                                   const std::string& cancelKey)
    : ThemedDialog(QSize(kWidth, kHeight), kOptions) {
    // A mask that is already up belongs to someone else. stateMask_ then stays false, and end()
    // leaves that mask alone.
    if (IMainController* controller = AppParam::mainController;
        controller != nullptr && !controller->hasMaskView()) {
        controller->setDialogMask(true);
        stateMask_ = true;
    }
    buildLayout();
    applyTexts(messageKey, okKey, cancelKey);
}

IDialogHost* DialogMessageBox::mainWindowHost() const {
    return AppParam::mainController;
}

void DialogMessageBox::buildLayout() {
    // The window owns its children.
    baseView = platform::makeChild<BackgroundView>(window(), QRect(0, 0, kWidth, kHeight));
    baseView->backgroundColor = AppParam::MessageBackgroundColor;
    baseView->update();

    messageLabel = platform::makeChild<QLabel>(baseView);
    messageLabel->setGeometry(kMargin, kMargin, kWidth - 2 * kMargin,
                              kHeight - 3 * kMargin - kButtonHeight);
    messageLabel->setWordWrap(true);
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setFont(platform::UiFont::system(14));
    QPalette colours = messageLabel->palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    messageLabel->setPalette(colours);

    // OK on the right, Cancel to its left.
    const int top = kHeight - kMargin - kButtonHeight;
    okButton = platform::makeChild<ZTButton>(baseView);
    okButton->setGeometry(kWidth - kMargin - kButtonWidth, top, kButtonWidth, kButtonHeight);
    okButton->backgroundColor = AppParam::OKButtonColor;
    okButton->highlightColor = AppParam::OKButtonHighlightColor;
    cancelButton = platform::makeChild<ZTButton>(baseView);
    cancelButton->setGeometry(kWidth - kMargin - 2 * kButtonWidth - kButtonGap, top, kButtonWidth,
                              kButtonHeight);
    cancelButton->backgroundColor = AppParam::CancelButtonColor;
    cancelButton->highlightColor = AppParam::CancelButtonHighlightColor;
    QObject::connect(okButton, &QAbstractButton::clicked, this, [this] { pushOK(); });
    QObject::connect(cancelButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    setKeyButtons(okButton, cancelButton);
}

void DialogMessageBox::applyTexts(const std::string& messageKey, const std::string& okKey,
                                  const std::string& cancelKey) {
    // The fallback "OK" is itself looked up as a localisation key.
    okButton->setText(Theme::localized(okKey.empty() ? "OK" : okKey));
    cancelButton->setText(Theme::localized(cancelKey));
    // Visibility follows the key, not the looked-up text. A hidden Cancel keeps its place, so OK
    // doesn't move.
    cancelButton->setVisible(!cancelKey.empty());
    messageLabel->setText(Theme::localized(messageKey));
}

void DialogMessageBox::end(int code) {
    // Clearing the flag makes the removal happen once: a second call can't take down a mask put up
    // later by another dialog. The flag is cleared even when the controller has gone in the
    // meantime.
    if (stateMask_) {
        if (IMainController* controller = AppParam::mainController) {
            controller->removeMaskView();
        }
        stateMask_ = false;
    }
    endModal(code);
}

void DialogMessageBox::pushOK() {
    end(1);
}

void DialogMessageBox::pushCancel() {
    end(0);
}

}  // namespace kalvero::q2
