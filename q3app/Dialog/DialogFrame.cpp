/*
 * Lays out the common parts of a dialog from its size alone and colours them for the current
 * theme. The body view comes first, because labels and buttons are created as its children; the
 * owning dialog then copies the pointers and connects the clicks itself. The theme is read during
 * construction.
 */
#include "q3app/Dialog/DialogFrame.h"

#include <QLabel>
#include <QWidget>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/UiParts/AppUtilImages.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"

namespace kalvero {
namespace {

constexpr int kCloseSize = 24;
constexpr int kCloseInset = 10;
constexpr int kButtonGap = 12;
constexpr int kTitleTop = 16;
constexpr int kTitleHeight = 24;

}  // namespace

// size_ is set before the body runs because buttonTop(), called below, computes from it.
DialogFrame::DialogFrame(QWidget* window, const QSize& size, const QString& okTitle,
                         const QString& cancelTitle)
    : size_(size) {
    const bool dark = Theme::isDark();
    baseView = platform::makeChild<BackgroundView>(window, QRect(QPoint(0, 0), size));
    baseView->backgroundColor =
        dark ? AppParam::BackgroundColorDark : AppParam::BackgroundColorLight;

    closeButton = platform::makeChild<ZTIconButton>(baseView);
    closeButton->setGeometry(size.width() - kCloseSize - kCloseInset, kCloseInset, kCloseSize,
                             kCloseSize);
    closeButton->isDarkMode = dark;
    // Without an image the button is still created and placed, just without a picture.
    if (const auto image = AppUtil::getImageLightOrDark("icon-close@2x.png")) {
        closeButton->setImage(*image);
    }
    closeButton->setFocusPolicy(Qt::NoFocus);

    // The width leaves out the close button: in a dialog 440 wide the title runs from 24 to 392
    // and the button starts at 406.
    titleLabel = makeLabel(
        QRect(kMargin, kTitleTop, size.width() - 2 * kMargin - kCloseSize, kTitleHeight), 15);
    // Replaces the regular font that makeLabel() has just set.
    titleLabel->setFont(platform::UiFont::bold(15));

    const int right = size.width() - kMargin;
    okButton = platform::makeChild<ZTButton>(baseView);
    okButton->setGeometry(right - kButtonWidth, buttonTop(), kButtonWidth, kButtonHeight);
    okButton->setText(okTitle);
    okButton->backgroundColor = AppParam::OKButtonColor;
    okButton->highlightColor = AppParam::OKButtonHighlightColor;
    okButton->isDarkMode = dark;
    cancelButton = platform::makeChild<ZTButton>(baseView);
    // Placed from the right edge: at width 440, right is 416, OK starts at 306 and Cancel at 184,
    // ending at 294, 12 before OK.
    cancelButton->setGeometry(right - 2 * kButtonWidth - kButtonGap, buttonTop(), kButtonWidth,
                              kButtonHeight);
    cancelButton->setText(cancelTitle);
    cancelButton->backgroundColor = AppParam::CancelButtonColor;
    cancelButton->highlightColor = AppParam::CancelButtonHighlightColor;
    cancelButton->isDarkMode = dark;
    // The buttons answer clicks; the keyboard stays with the dialog's fields.
    okButton->setFocusPolicy(Qt::NoFocus);
    cancelButton->setFocusPolicy(Qt::NoFocus);
}

// Needs baseView, which becomes the label's parent and so owns it. The colour is fixed when the
// label is made.
QLabel* DialogFrame::makeLabel(const QRect& frame, double fontSize) const {
    auto* label = platform::makeChild<QLabel>(baseView);
    label->setGeometry(frame);
    label->setFont(platform::UiFont::system(fontSize));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText,
                     Theme::color(AppParam::FontColorLight, AppParam::FontColorDark));
    label->setPalette(colours);
    return label;
}

int DialogFrame::buttonTop() const {
    // Measured from the bottom: a height of 168 gives 168 - 24 - 32 = 112.
    return size_.height() - kMargin - kButtonHeight;
}

}  // namespace kalvero
