/*
 * Shows a fixed message with a download link and a single OK button on the shared dialog frame.
 * The link view reports clicks through its delegate, which is this dialog, and mouseUpLinkView()
 * opens the localized address without ending the run. OK and the close button end it with
 * different codes.
 */
#include "q3app/Dialog/DialogFirmwareCheck.h"

#include <QDesktopServices>
#include <QLabel>
#include <QWidget>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTLinkView.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"
#include "q3app/Dialog/DialogFrame.h"

namespace kalvero {
namespace {

constexpr int kFirmwareCheckWidth = 440;
constexpr int kFirmwareCheckHeight = 200;

}  // namespace

DialogFirmwareCheck::DialogFirmwareCheck()
    : ThemedDialog(QSize(kFirmwareCheckWidth, kFirmwareCheckHeight)),
      frame_(std::make_unique<DialogFrame>(window(),
                                           QSize(kFirmwareCheckWidth, kFirmwareCheckHeight),
                                           Theme::localized("OK"), QString())) {
    const bool dark = Theme::isDark();
    baseView = frame_->baseView;
    // The frame has already coloured the body for ordinary dialogs; this replaces it with the
    // message colours, and update() requests the repaint that a plain field assignment does not.
    baseView->backgroundColor =
        dark ? AppParam::MessageBackgroundColorDark : AppParam::MessageBackgroundColorLight;
    baseView->update();
    closeButton = frame_->closeButton;
    okButton = frame_->okButton;
    okButton->highlightColor =
        dark ? AppParam::OKButtonHighlightColorDark : AppParam::OKButtonHighlightColorLight;
    // The frame builds both buttons regardless, so the unused one, created with an empty title, is
    // hidden.
    frame_->cancelButton->hide();
    const int width = kFirmwareCheckWidth - 2 * DialogFrame::kMargin;
    // The message takes y 40 to 100 and the link 104 to 128, which leaves 16 above the button row
    // at 200 - 24 - 32 = 144.
    messageLabel = frame_->makeLabel(QRect(DialogFrame::kMargin, 40, width, 60), 14);
    messageLabel->setWordWrap(true);
    QPalette colours = messageLabel->palette();
    colours.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    messageLabel->setPalette(colours);
    messageLabel->setText(Theme::localized("FarmUpdateMessageTitle"));
    downloadURLView =
        platform::makeChild<ZTLinkView>(baseView, QRect(DialogFrame::kMargin, 104, width, 24));
    downloadURLView->stringValue = Theme::localized("FarmUpdateDownloadTitle");
    downloadURLView->font = platform::UiFont::system(14);
    downloadURLView->delegate = this;
    QObject::connect(okButton, &QAbstractButton::clicked, this, [this] { pushOK(); });
    QObject::connect(closeButton, &QAbstractButton::clicked, this, [this] { pushClose(); });
    setKeyButtons(okButton, closeButton);
}

DialogFirmwareCheck::~DialogFirmwareCheck() = default;

void DialogFirmwareCheck::mouseUpLinkView(QWidget*) {
    // The address comes from the translations. Strict parsing makes a malformed one invalid, and
    // QUrl lowercases the scheme, so "HTTPS" also matches; a text without a scheme does nothing.
    const QUrl url(Theme::localized("FarmUpdateDownloadURL"), QUrl::StrictMode);
    // Only a web address goes to the browser.
    if (!url.isValid() || (url.scheme() != "https" && url.scheme() != "http")) {
        return;
    }
    // The hook is static and so shared by all instances; when it is empty, the desktop's default
    // handler is used.
    if (openUrl) {
        openUrl(url);
    } else {
        QDesktopServices::openUrl(url);
    }
}

void DialogFirmwareCheck::pushOK() {
    endModal(1);
}

void DialogFirmwareCheck::pushClose() {
    endModal(0);
}

}  // namespace kalvero
