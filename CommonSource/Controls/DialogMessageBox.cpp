/*
 * A modal message box with a wrapped text, an OK button and an optional cancel button, closing
 * with 1 for OK and 0 for cancel. The constructor builds the widgets first, because the theme and
 * text steps write straight into them. For one application type it also dims the main window, and
 * both buttons close through a common path that lifts that dimming again.
 */
#include "CommonSource/Controls/DialogMessageBox.h"

#include <QWidget>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"

namespace kalvero {
namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 180;
constexpr int kMargin = 24;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 32;
constexpr int kButtonGap = 12;

bool isHub() {
    return AppParam::applicationType == ApplicationType::RERIREZ;
}

}  // namespace

// Evaluated for the base class's constructor, before this class's members exist, so it must not
// use them.
ThemedDialog::Options DialogMessageBox::optionsForApplication() {
    return Options{.movesToInitPosition = true, .listensForUnplug = !isHub()};
}

DialogMessageBox::DialogMessageBox(const std::string& messageKey, const std::string& okKey,
                                   const std::string& cancelKey)
    : ThemedDialog(QSize(kWidth, kHeight), optionsForApplication()) {
    buildLayout();
    if (isHub()) {
        dimMainWindowForHub();
    }
    applyTheme();
    applyTexts(messageKey, okKey, cancelKey);
}

void DialogMessageBox::buildLayout() {
    QWidget* body = window();
    // The window owns its children.
    baseView = platform::makeChild<BackgroundView>(body, QRect(0, 0, kWidth, kHeight));
    auto* label = platform::makeChild<QLabel>(baseView);
    // The label gets what the button row leaves: 372 wide and 88 high, from 24 to 112, with the
    // buttons starting at 124. Cancel starts at 164 and OK at 286, 12 apart.
    label->setGeometry(kMargin, kMargin, kWidth - 2 * kMargin,
                       kHeight - 2 * kMargin - kButtonHeight - kButtonGap);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(platform::UiFont::system(14));
    const int buttonTop = kHeight - kMargin - kButtonHeight;
    auto* ok = platform::makeChild<ZTButton>(baseView);
    ok->setGeometry(kWidth - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    auto* cancel = platform::makeChild<ZTButton>(baseView);
    cancel->setGeometry(kWidth - kMargin - 2 * kButtonWidth - kButtonGap, buttonTop, kButtonWidth,
                        kButtonHeight);
    QObject::connect(ok, &QAbstractButton::clicked, this, [this] { pushOK(); });
    QObject::connect(cancel, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    messageLabel = label;
    okButton = ok;
    cancelButton = cancel;
    setKeyButtons(ok, cancel);
}

void DialogMessageBox::applyTheme() {
    const bool dark = Theme::isDark();
    baseView->backgroundColor =
        dark ? AppParam::MessageBackgroundColorDark : AppParam::MessageBackgroundColorLight;
    // The colour is a plain field, so the view has to be told to repaint.
    baseView->update();
    okButton->highlightColor =
        dark ? AppParam::OKButtonHighlightColorDark : AppParam::OKButtonHighlightColorLight;
    QPalette colours = messageLabel->palette();
    colours.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    messageLabel->setPalette(colours);
}

// Takes localisation keys, not finished texts. An empty OK key falls back to "OK"; an empty cancel
// key hides that button, and OK keeps its place at the right edge.
void DialogMessageBox::applyTexts(const std::string& messageKey, const std::string& okKey,
                                  const std::string& cancelKey) {
    okButton->setText(Theme::localized(okKey.empty() ? "OK" : okKey));
    cancelButton->setText(Theme::localized(cancelKey));
    cancelButton->setVisible(!cancelKey.empty());
    messageLabel->setText(Theme::localized(messageKey));
}

void DialogMessageBox::dimMainWindowForHub() {
    IMainViewController* controller = AppParam::mainController.load();
    // A mask already up belongs to someone else and is left alone; stateMask_ records only a mask
    // this dialog put up, so closing never removes another's.
    if (controller != nullptr && !controller->hasMaskView()) {
        controller->setDialogMask(true);
        stateMask_ = true;
    }
}

// Both buttons end here so that the mask is gone before the modal state ends. The controller is
// loaded afresh and checked because it may have changed since the dialog opened, and clearing the
// flag keeps a second call from removing a later mask.
void DialogMessageBox::end(int code) {
    if (stateMask_) {
        if (IMainViewController* controller = AppParam::mainController.load()) {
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

}  // namespace kalvero
