/*
 * Shows the device cards as a scrolling column, or a message and a link when there are none.
 * updateDeviceList() discards the old cards and builds new ones from the search result, and
 * emptyMessage() discards them and brings up the two message views. documentView, the scrolled
 * content, is sized by hand: at least as high as the scroll view, and higher when the cards need
 * it. setFrame() fits all this to a new area, then stretches the cards or centres the message
 * again.
 */
#include "hub/DeviceInfoListViewController.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <algorithm>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ThinScrollBar.h"
#include "CommonSource/Controls/ZTLabel.h"
#include "CommonSource/Controls/ZTLinkView.h"
#include "CommonSource/Controls/ZTView.h"
#include "CommonSource/Utility/AppParam.h"
#include "hub/AppLauncher.h"
#include "hub/DeviceInfoController.h"
#include "hub/DeviceInfoView.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"

namespace kalvero::hub {

namespace {

constexpr int kTitleHeight = 56;
constexpr int kMargin = 24;
constexpr int kLinkGap = 20;
// The scroll bar runs in the list's right margin, beside the cards, never over them.
constexpr int kScrollBarRoom = ThinScrollBar::kWidth + 4;

}  // namespace

DeviceInfoListViewController::DeviceInfoListViewController(QWidget* parent) {
    baseView = platform::makeChild<ZTView>(parent);
    buildLayout();
    // The list starts out empty, so the message shows until updateDeviceList() brings devices.
    // Sizes are provisional until setFrame() is called.
    emptyMessage();
}

void DeviceInfoListViewController::buildLayout() {
    baseView->noShadow = true;
    baseView->setShadow(false);
    DeviceListTitle = platform::makeChild<ZTLabel>(baseView);
    DeviceListTitle->setFont(platform::UiFont::bold(20));
    DeviceListTitle->setText(Theme::localized("DeviceListTitle"));

    customerScrollView = platform::makeChild<QScrollArea>(baseView);
    customerScrollView->setFrameShape(QFrame::NoFrame);
    customerScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The second selector goes two levels down because Qt puts a viewport widget between the
    // scroll area and its content.
    customerScrollView->setStyleSheet(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
    ThinScrollBar::apply(*customerScrollView->verticalScrollBar(), Qt::transparent,
                         Theme::color(AppParam::TableViewHighlightColorLight,
                                      AppParam::TableViewHighlightColorDark));
    documentView = platform::makeChild<QWidget>(customerScrollView);
    customerScrollView->setWidget(documentView);
    // The methods here set the size of documentView themselves; a resizable widget would have its
    // size managed by the scroll area.
    customerScrollView->setWidgetResizable(false);

    DeviceListNon = platform::makeChild<ZTLabel>(documentView);
    DeviceListNon->setFont(platform::UiFont::bold(18));
    DeviceListNon->setAlignment(Qt::AlignCenter);
    DeviceListNon->setText(Theme::localized("DeviceListNotLoaded"));
    auto* shadow = platform::makeChild<QGraphicsDropShadowEffect>(DeviceListNon);
    shadow->setOffset(3, 1);
    shadow->setBlurRadius(1);
    shadow->setColor(Theme::isDark() ? QColor(Qt::black) : QColor(Qt::lightGray));
    DeviceListNon->setGraphicsEffect(shadow);
    DeviceListNon->hide();

    DeviceListFAQ = platform::makeChild<ZTLinkView>(documentView);
    DeviceListFAQ->stringValue = Theme::localized("DeviceListFAQ");
    DeviceListFAQ->font = platform::UiFont::system(24);
    DeviceListFAQ->textCenter = true;
    DeviceListFAQ->delegate = this;
    DeviceListFAQ->hide();
}

void DeviceInfoListViewController::setFrame(const QRect& frame) {
    baseView->setGeometry(frame);
    DeviceListTitle->setGeometry(kMargin, 12, frame.width() - 2 * kMargin, kTitleHeight - 16);
    const int cardsWidth = frame.width() - 2 * kMargin;
    // Wider than the cards by the room for the scroll bar. In a frame of 700 by 500 the cards are
    // 652 wide and the scroll view is 420 high (500 - 56 - 24).
    customerScrollView->setGeometry(kMargin, kTitleHeight, cardsWidth + kScrollBarRoom,
                                    frame.height() - kTitleHeight - kMargin);
    // With cards the height can only grow here, which keeps the content height that
    // updateDeviceList() worked out.
    documentView->resize(cardsWidth,
                         std::max(documentView->height(), customerScrollView->height()));
    if (_deviceInfos.empty()) {
        // Without cards the height may also shrink, so that the message is centred in the visible
        // part.
        documentView->resize(cardsWidth, customerScrollView->height());
        moveCenterNonMessages();
    } else {
        for (const auto& card : _deviceInfos) {
            if (card) {
                card->setWidth(documentView->width());
            }
        }
    }
}

void DeviceInfoListViewController::dropCards() {
    for (const auto& card : _deviceInfos) {
        // The QPointer is null when a card was already destroyed, for example together with its
        // parent.
        if (card) {
            // Deletion waits for the event loop, so a card whose handler is still running survives
            // until it returns; hiding it keeps it from showing among the new cards meanwhile. The
            // view and the controller both have documentView as parent, so each needs its own
            // deleteLater().
            card->itemView->hide();
            card->itemView->deleteLater();
            card->deleteLater();
        }
    }
    _deviceInfos.clear();
}

void DeviceInfoListViewController::updateDeviceList(const HubDeviceList::InfoList& searchList) {
    dropCards();
    if (searchList.empty()) {
        emptyMessage();
        return;
    }
    DeviceListNon->hide();
    DeviceListFAQ->hide();
    for (const auto& device : searchList) {
        auto* card = platform::makeChild<DeviceInfoController>(documentView, *device);
        // Copied at this moment: the list's delegate must be set before the update, and a later
        // change does not reach existing cards.
        card->delegate = delegate;
        _deviceInfos.emplace_back(card);
    }
    // At least 1 here, so front() is valid. Three cards of height 80 need 3 * 80 + 2 * 15 = 270
    // and stand at 0, 95 and 190.
    const int n = static_cast<int>(_deviceInfos.size());
    const int h = _deviceInfos.front()->itemView->height();
    const int content = n * h + (n - 1) * kSpacing;
    documentView->resize(documentView->width(), std::max(customerScrollView->height(), content));
    for (int i = 0; i < n; ++i) {
        DeviceInfoController& card = *_deviceInfos[static_cast<std::size_t>(i)];
        card.itemView->move(card.itemView->x(), i * (h + kSpacing));
        card.setWidth(documentView->width());
        card.itemView->show();
    }
}

void DeviceInfoListViewController::emptyMessage() {
    dropCards();
    documentView->resize(documentView->width(), customerScrollView->height());
    DeviceListNon->show();
    DeviceListFAQ->show();
    moveCenterNonMessages();
}

void DeviceInfoListViewController::moveCenterNonMessages() {
    const QRect document = documentView->rect();
    // isVisibleTo() tells whether the label would show once documentView does, so the placing also
    // works before the window is on screen, when isVisible() is still false.
    if (DeviceListNon->isVisibleTo(documentView)) {
        const QSize size(document.width(), QFontMetrics(DeviceListNon->font()).height() * 2);
        DeviceListNon->setGeometry(document.center().x() - size.width() / 2,
                                   document.center().y() - size.height(), size.width(),
                                   size.height());
    }
    if (DeviceListFAQ->isVisibleTo(documentView)) {
        const QSize size(document.width(), QFontMetrics(DeviceListFAQ->font).height() + 8);
        // Hangs below the message, which therefore has to be placed first. In a document 420 high
        // with a font height of 20, the message covers rows 169 to 208 and the link starts at 229;
        // bottom() is the last row inside, hence the + 1.
        DeviceListFAQ->setGeometry(document.center().x() - size.width() / 2,
                                   DeviceListNon->geometry().bottom() + 1 + kLinkGap, size.width(),
                                   size.height());
    }
}

void DeviceInfoListViewController::autoStart(const DeviceEnumerator::EntryList& searchList) {
    AppLauncher::autoStart(searchList);
}

void DeviceInfoListViewController::mouseUpLinkView(QWidget* /*id*/) {
    const QUrl url(Theme::localized("DeviceListFAQUrl"), QUrl::StrictMode);
    // Validity alone is not enough: a plain word such as "faq" parses as a valid relative URL, but
    // it has no scheme and is not opened.
    if (url.isValid() && !url.scheme().isEmpty()) {
        QDesktopServices::openUrl(url);
    }
}

}  // namespace kalvero::hub
