/*
 * Stacks a centred notice above a link, both created in the constructor and placed again on each
 * resize. A click on the link returns through the delegate interface to mouseUpLinkView, which
 * passes the localised address on to be opened.
 */
#include "CommonSource/Controls/KeyboardErrorView.h"

#include <QGraphicsDropShadowEffect>
#include <QUrl>

#include "CommonSource/Controls/SystemColor.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTLabel.h"
#include "CommonSource/Controls/ZTLinkView.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UrlOpener.h"

namespace kalvero {
namespace {

constexpr int kLabelHeight = 40;
constexpr int kLinkHeight = 40;
constexpr int kGap = 16;

}  // namespace

KeyboardErrorView::KeyboardErrorView(QWidget* parent, const QRect& frame)
    : BackgroundView(parent, frame) {
    backgroundColor = SystemColor::clear;

    auto* label = platform::makeChild<ZTLabel>(this);
    label->setTextColor(Theme::color(AppParam::FontColorDarkGray1, AppParam::FontColorWhite));
    label->setText(Theme::localized("KeyPleaseRerirezEnabledDevice"));
    label->setFont(platform::UiFont::system(24));
    label->setAlignment(Qt::AlignCenter);
    auto shadow = std::make_unique<QGraphicsDropShadowEffect>();
    shadow->setColor(Theme::color(SystemColor::lightGray, SystemColor::black));
    // Qt counts y downwards, so the shadow falls 3 to the right and 1 up.
    shadow->setOffset(3, -1);
    shadow->setBlurRadius(2);
    label->setGraphicsEffect(shadow.release());  // the label owns its effect
    deviceNotFountLabel = label;

    auto* link = platform::makeChild<ZTLinkView>(this);
    link->stringValue = Theme::localized("DeviceListFAQ");
    link->font = platform::UiFont::system(24);
    link->textCenter = true;
    link->delegate = this;
    DeviceListFAQ = link;
    update();
}

void KeyboardErrorView::resizeEvent(QResizeEvent* event) {
    BackgroundView::resizeEvent(event);
    // Centres the two rows and the gap as one block of 96. At a height of 296 the label starts at
    // 100 and the link at 156, leaving 100 below. In a view lower than 96 the top turns negative
    // and the block is cut at both ends.
    const int top = (height() - kLabelHeight - kGap - kLinkHeight) / 2;
    deviceNotFountLabel->setGeometry(0, top, width(), kLabelHeight);
    DeviceListFAQ->setGeometry(0, top + kLabelHeight + kGap, width(), kLinkHeight);
}

void KeyboardErrorView::mouseUpLinkView(QWidget*) {
    // Only a web address goes to the browser; anything else in the table is ignored.
    platform::UrlOpener::openWebAddress(Theme::localized("DeviceListFAQUrl"));
}

}  // namespace kalvero
