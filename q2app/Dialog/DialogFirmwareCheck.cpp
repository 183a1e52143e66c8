/*
 * Shows a fixed notice with an OK button and a download link. The constructor reshapes the common
 * dialog by hiding the parts it does not need and registers itself as the link's delegate. A click
 * on the link then arrives in mouseUpLinkView, which opens the browser without ending the dialog.
 */
#include "q2app/Dialog/DialogFirmwareCheck.h"

#include <QLabel>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTLinkView.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UrlOpener.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Controls/ZTIconButton.h"

namespace kalvero::q2 {
namespace {

constexpr int kMessageTop = 24;
constexpr int kMessageHeight = 80;
constexpr int kLinkHeight = 24;

}  // namespace

DialogFirmwareCheck::DialogFirmwareCheck() : Q2Dialog(kSize, std::string(), "OK") {
    // The base class builds a title and a Cancel button for its dialogs; this one was given an
    // empty title key and offers a single answer.
    titleLabel->hide();
    cancelButton->hide();
    closeButton = platform::makeChild<ZTIconButton>(baseView);
    closeButton->setGeometry(kSize.width() - 36, 8, 28, 28);
    // It stays connected to pushClose although hidden, so if it is shown it ends the run with 0.
    closeButton->hide();
    const int width = kSize.width() - 2 * kMargin;
    messageLabel = makeLabel(QRect(kMargin, kMessageTop, width, kMessageHeight),
                             Theme::localized("FarmUpdateMessageTitle"), 14);
    messageLabel->setWordWrap(true);
    // The link starts 4 pixels below the message: 24 + 80 + 4 = 108.
    downloadURLView = platform::makeChild<ZTLinkView>(
        baseView, QRect(kMargin, kMessageTop + kMessageHeight + 4, width, kLinkHeight));
    downloadURLView->stringValue = Theme::localized("FarmUpdateDownloadTitle");
    downloadURLView->font = platform::UiFont::system(14);
    downloadURLView->delegate = this;
    QObject::connect(okButton, &QAbstractButton::clicked, this, [this] { pushOK(); });
    QObject::connect(closeButton, &QAbstractButton::clicked, this, [this] { pushClose(); });
    // A notice with one answer: Escape dismisses it as OK does.
    setKeyButtons(okButton, okButton);
}

DialogFirmwareCheck::~DialogFirmwareCheck() = default;

void DialogFirmwareCheck::pushOK() {
    endModal(1);
}

void DialogFirmwareCheck::pushClose() {
    endModal(0);
}

void DialogFirmwareCheck::mouseUpLinkView(QWidget*) {
    // The address comes from the text table, so it can differ by language.
    platform::UrlOpener::openWebAddress(Theme::localized("FarmUpdateDownloadURL"));
}

}  // namespace kalvero::q2
