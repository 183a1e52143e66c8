/*
 * Gives the dialogs their common frame and handles their being closed from outside. The
 * constructor puts a base view in the window and the title and two buttons on it; the make
 * functions add further widgets to that view in the same style. Message boxes and file panels run
 * nested inside a dialog's own run, so showingMessage_ and openPanel_ record which is up.
 * closeAllWindow uses them to end the nested run as well as the dialog's own.
 */
#include "q2app/Dialog/Q2Dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppUtil.h"
#include "platform/core/Clock.h"
#include "platform/ui/ModalSession.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/QtColor.h"
#include "platform/ui/QtGeometry.h"
#include "platform/ui/UiFont.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {
namespace {

// The older program's dialogs close when the main window says so, never on
// the newer programs' unplug notification.
// The older program's windows keep their flat look.
const ThemedDialog::Options kOptions{
    .movesToInitPosition = true, .listensForUnplug = false, .castsShadow = false};
// In seconds; platform::Clock converts it before it reaches the timer.
constexpr double kCloseDelay = 0.5;
const QColor kFieldGrey(64, 64, 64);

// A QLabel draws with WindowText and entry widgets with Text, so setting both roles fits either
// kind.
void setTextColour(QWidget& widget, const QColor& colour) {
    QPalette colours = widget.palette();
    colours.setColor(QPalette::WindowText, colour);
    colours.setColor(QPalette::Text, colour);
    widget.setPalette(colours);
}

}  // namespace

// size_ is set in the initialiser list because buttonTop, called below, reads it. baseView comes
// before the title and buttons because they are created as its children.
Q2Dialog::Q2Dialog(const QSize& size, const std::string& titleKey, const std::string& okKey)
    : ThemedDialog(size, kOptions), size_(size) {
    baseView = platform::makeChild<BackgroundView>(window(), QRect(QPoint(), size));
    baseView->backgroundColor = AppParam::SubBackgroundColor;
    baseView->update();

    titleLabel = makeLabel(QRect(kMargin, kMargin - 6, size.width() - 2 * kMargin, kTitleHeight),
                           Theme::localized(titleKey), 15);

    const int top = buttonTop();
    okButton = platform::makeChild<ZTButton>(baseView);
    okButton->setGeometry(size.width() - kMargin - kButtonWidth, top, kButtonWidth, kButtonHeight);
    okButton->setText(Theme::localized(okKey));
    okButton->backgroundColor = AppParam::OKButtonColor;
    okButton->highlightColor = AppParam::OKButtonHighlightColor;
    cancelButton = platform::makeChild<ZTButton>(baseView);
    // Leaves a gap of 10 between the buttons: Cancel ends at width - kMargin - kButtonWidth - 10,
    // and OK starts at width - kMargin - kButtonWidth.
    cancelButton->setGeometry(size.width() - kMargin - 2 * kButtonWidth - 10, top, kButtonWidth,
                              kButtonHeight);
    cancelButton->setText(Theme::localized("Cancel"));
    cancelButton->backgroundColor = AppParam::CancelButtonColor;
    cancelButton->highlightColor = AppParam::CancelButtonHighlightColor;
    setKeyButtons(okButton, cancelButton);
}

Q2Dialog::~Q2Dialog() = default;

// Also the lower bound for a subclass's content; the save dialog ends its comment editor 14 above
// it.
int Q2Dialog::buttonTop() const {
    return size_.height() - kMargin - kButtonHeight;
}

// The label is a child of baseView, which deletes it; callers keep the pointer only to reach it.
QLabel* Q2Dialog::makeLabel(const QRect& frame, const QString& text, int fontSize) const {
    auto* label = platform::makeChild<QLabel>(baseView);
    label->setGeometry(frame);
    label->setFont(platform::UiFont::system(fontSize));
    label->setText(text);
    setTextColour(*label, Qt::white);
    return label;
}

QLineEdit* Q2Dialog::makeField(const QRect& frame) const {
    auto* field = platform::makeChild<QLineEdit>(baseView);
    field->setGeometry(frame);
    field->setFrame(false);
    field->setFont(platform::UiFont::system(13));
    paintAsField(*field);
    field->setAutoFillBackground(true);
    return field;
}

QPlainTextEdit* Q2Dialog::makeTextView(const QRect& frame) const {
    auto* view = platform::makeChild<QPlainTextEdit>(baseView);
    view->setGeometry(frame);
    view->setFont(platform::UiFont::system(13));
    view->setFrameShape(QFrame::NoFrame);
    paintAsField(*view);
    return view;
}

// Serves item views such as ProfileTable's as well as text fields. setColor without a colour group
// covers the disabled state too, so a disabled name field keeps its white text.
void Q2Dialog::paintAsField(QWidget& widget) {
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Text, Qt::white);
    colours.setColor(QPalette::Base, kFieldGrey);
    widget.setPalette(colours);
}

ZTButton* Q2Dialog::makeSelectButton(const QRect& frame) const {
    auto* button = platform::makeChild<ZTButton>(baseView);
    button->setGeometry(frame);
    button->setText(QStringLiteral("..."));
    button->backgroundColor = AppParam::SelectButtonColor;
    button->highlightColor = AppParam::SelectButtonHighlightColor;
    return button;
}

// With the cursor at the end and nothing selected, typing extends a proposed name instead of
// replacing it.
void Q2Dialog::focusAtEnd(QLineEdit& field) {
    field.setFocus();
    field.setCursorPosition(static_cast<int>(field.text().size()));
}

IDialogHost* Q2Dialog::mainWindowHost() const {
    return AppParam::mainController;
}

// Clears the mark left by an earlier closeAllWindow, so that the same dialog can run again as an
// open one.
int Q2Dialog::runFromMainWindow(bool placeMask, const std::function<void(int code)>& readResult) {
    closing_ = false;
    return ThemedDialog::runFromMainWindow(placeMask, readResult);
}

// The flag is up for as long as the box blocks here; closeAllWindow can arrive during that time
// and must know that the box belongs to this dialog.
void Q2Dialog::showMessage(const std::string& messageKey) {
    showingMessage_ = true;
    kalvero::AppUtil::messageBox(messageKey, "OK", "");
    showingMessage_ = false;
}

platform::FilePanel::Result Q2Dialog::runFilePanel(const platform::FilePanel::Request& request) {
    // A click queued behind the one that opened the panel finds it up: it
    // counts as a cancel rather than replacing the panel that runs.
    if (openPanel_) {
        return {};
    }
    // Held in a member rather than a local, so that closeAllWindow can reach the panel while run
    // blocks here.
    openPanel_ = platform::FilePanel::create();
    const platform::FilePanel::Result result = openPanel_->run(window(), request);
    openPanel_.reset();
    return result;
}

// Returns without waiting: the window is hidden now, and the dialog's run ends after the delay
// with code 0.
void Q2Dialog::closeAllWindow() {
    // Set before anything is closed, because code that resumes after a message box asks whether
    // the dialog is closing.
    closing_ = true;
    if (openPanel_) {
        // Closed but not released: run is still executing on the panel, and runFilePanel resets
        // the pointer once it returns.
        openPanel_->close();
    }
    if (window() != nullptr) {
        window()->hide();
    }
    // The timer is dropped if the dialog is destroyed first; the QPointer covers the window being
    // destroyed on its own.
    QPointer<QWidget> own = window();
    QTimer::singleShot(
        std::chrono::duration_cast<std::chrono::milliseconds>(platform::Clock::toReal(kCloseDelay)),
        this, [this, own] {
            if (own == nullptr) {
                return;
            }
            // A failure box this dialog put up over itself is answered, so
            // that the dialog's own run, stopped here, can return.
            QWidget* top = platform::ModalSession::current();
            // The box has to end before the dialog can. For a save refused with a message on
            // screen, the box is stopped here and the dialog next; refuse then resumes, finds the
            // dialog closing and leaves the focus alone.
            if (showingMessage_ && top != nullptr && top != own) {
                platform::ModalSession::stop(*top, 0);
            }
            endModal(0);
        });
}

}  // namespace kalvero::q2
