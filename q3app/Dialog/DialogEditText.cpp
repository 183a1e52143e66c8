/*
 * Builds a one-line text prompt whose OK button stays disabled while the field is empty. The
 * opener hands title, text and mode to setDialogEditText() before the run; editing then reaches
 * textAction(), and OK or Return reaches pushOK(), which stores the text and ends the run. The
 * mode set there also decides whether pushOK() applies the two-digit hex range.
 */
#include "q3app/Dialog/DialogEditText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <chrono>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTEditMode.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Utility/AppUtil.h"
#include "platform/core/Clock.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"
#include "q3app/Dialog/DialogFrame.h"

namespace kalvero {
namespace {

constexpr int kEditTextWidth = 420;
constexpr int kEditTextHeight = 168;
constexpr int kEditTextFieldTop = 60;
constexpr int kEditTextFieldHeight = 30;
constexpr int kCaptionGap = 8;
constexpr double kCaptionFontSize = 13;
constexpr int kHighestHex2 = 0xDF;
constexpr double kCloseDelay = 0.5;

}  // namespace

DialogEditText::DialogEditText()
    : ThemedDialog(QSize(kEditTextWidth, kEditTextHeight),
                   Options{.movesToInitPosition = true, .listensForUnplug = false}),
      frame_(std::make_unique<DialogFrame>(window(), QSize(kEditTextWidth, kEditTextHeight),
                                           Theme::localized("OK"), Theme::localized("Cancel"))) {
    baseView = frame_->baseView;
    closeButton = frame_->closeButton;
    okButton = frame_->okButton;
    cancelButton = frame_->cancelButton;
    titleLabel = frame_->titleLabel;
    const QRect field(DialogFrame::kMargin, kEditTextFieldTop,
                      kEditTextWidth - 2 * DialogFrame::kMargin, kEditTextFieldHeight);
    // Zero width keeps the caption out of sight until setDialogEditText() gives it a text and
    // moves the field's left edge.
    textEditLabel =
        frame_->makeLabel(QRect(field.topLeft(), QSize(0, kEditTextFieldHeight)), kCaptionFontSize);
    textEdit = platform::makeChild<ZTEditMode>(baseView);
    textEdit->setGeometry(field);
    textEdit->setEditable(true);
    textEdit->setSelectable(true);
    textEdit->setFont(platform::UiFont::system(14));
    textEdit->maxChar = 32;
    textEdit->editMode = static_cast<int>(EditMode::Ascii32);
    textEdit->setStringValue(QString());
    textEdit->action = [this] { textAction(); };
    // Return in the field does not go through the button, so the enabled state has to be tested
    // here to keep an empty text out.
    QObject::connect(textEdit, &QLineEdit::returnPressed, this, [this] {
        if (okButton->isEnabled()) {
            pushOK();
        }
    });
    okButton->setEnabled(false);
    QObject::connect(okButton, &QAbstractButton::clicked, this, [this] { pushOK(); });
    QObject::connect(cancelButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    QObject::connect(closeButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    setKeyButtons(okButton, cancelButton);
}

// Defined here because the header only forward-declares DialogFrame, and unique_ptr needs the
// complete type to delete it.
DialogEditText::~DialogEditText() = default;

void DialogEditText::setDialogEditText(const std::string& title, const std::string& edit,
                                       EditMode mode) {
    if (!editTextTitle.empty()) {
        const QString caption = QString::fromStdString(editTextTitle);
        const int width =
            QFontMetrics(platform::UiFont::system(kCaptionFontSize)).horizontalAdvance(caption) +
            kCaptionGap;
        textEditLabel->setText(caption);
        textEditLabel->resize(width, textEditLabel->height());
        // Moves just the left edge: a caption 52 wide plus the gap of 8 turns a field of 372 at x
        // 24 into one of 312 at x 84, with the right edge still at 396.
        textEdit->setGeometry(textEdit->geometry().adjusted(width, 0, 0, 0));
    }
    titleLabel->setText(QString::fromStdString(title));
    textEdit->setStringValue(QString::fromStdString(edit));
    textEdit->editMode = static_cast<int>(mode);
    // None is -1 and would become a huge unsigned limit, so it is passed as 0.
    textEdit->maxChar = mode == EditMode::None ? 0 : static_cast<std::uint64_t>(mode);
    textEdit->setFocus();
    textEdit->deselect();
    textEdit->setCursorPosition(static_cast<int>(textEdit->text().size()));
    editMode_ = mode;
    okButton->setEnabled(!textEdit->text().isEmpty());
}

void DialogEditText::textAction() {
    okButton->setEnabled(!textEdit->text().isEmpty());
}

void DialogEditText::pushOK() {
    const QString text = textEdit->text();
    const QString trimmed = text.trimmed();
    if (editMode_ == EditMode::Hex2) {
        bool number = false;
        // "DF" is 223 and passes, "E0" is 224 and is refused with the dialog left open. Text that
        // does not parse as hex skips this check.
        const int value = trimmed.toInt(&number, 16);
        if (number && value > kHighestHex2) {
            AppUtil::messageBox("MsgInputRange", "OK", "");
            return;
        }
    }
    // "ab " becomes "ab" in the field and the dialog stays open; the next OK finds nothing to trim
    // and accepts it. Text of blanks alone trims to nothing, which disables OK.
    if (trimmed != text) {
        textEdit->setStringValue(trimmed);
        textEdit->setCursorPosition(static_cast<int>(trimmed.size()));
        okButton->setEnabled(!trimmed.isEmpty());
        return;
    }
    editText_ = text.toStdString();
    endModal(1);
}

void DialogEditText::pushCancel() {
    endModal(0);
}

void DialogEditText::closeAllWindow() {
    if (window() != nullptr) {
        window()->hide();
    }
    // Only this dialog's run ends: a message box that reports the lost keyboard
    // may be running by then.
    QTimer::singleShot(
        std::chrono::duration_cast<std::chrono::milliseconds>(platform::Clock::toReal(kCloseDelay)),
        this, [this] { endModal(0); });
}

}  // namespace kalvero
