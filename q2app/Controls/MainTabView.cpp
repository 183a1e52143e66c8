#include "q2app/Controls/MainTabView.h"

#include <QGraphicsOpacityEffect>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

#include "platform/ui/QtChild.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

namespace {

constexpr double kDimmest = 0.3;
constexpr int kHalfPeriodMs = 1000;

std::unique_ptr<QPropertyAnimation> fade(QGraphicsOpacityEffect* effect, double from, double to) {
    auto animation = std::make_unique<QPropertyAnimation>(effect, "opacity");
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(kHalfPeriodMs);
    return animation;
}

}  // namespace

MainTabView::MainTabView(QWidget* parent, const QRect& frame)
    : kalvero::MainTabView(parent, frame),
      triangleImageView(platform::makeChild<QLabel>(this)) {  // owned by the tab
    // A click on the mark is a click on the tab.
    triangleImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    triangleImageView->hide();
}

MainTabView::~MainTabView() = default;

void MainTabView::setFunction(FunctionTab tab) {
    function = fromRaw<kalvero::FunctionTab>(rawValue(tab)).value_or(kalvero::FunctionTab::None);
}

kalvero::FunctionTab MainTabView::selectedFunction() const {
    return fromRaw<kalvero::FunctionTab>(rawValue(AppParam::functionTabSelect))
        .value_or(kalvero::FunctionTab::None);
}

void MainTabView::setTriangleIcon(const QImage& icon) {
    triangleIcon = icon;
    if (icon.isNull()) {
        triangleRect = QRectF();
        triangleImageView->hide();
        return;
    }
    const QSizeF size = icon.deviceIndependentSize();
    triangleRect = QRectF(width() - size.width() - marginLR, (height() - size.height()) / 2,
                          size.width(), size.height());
    triangleImageView->setGeometry(triangleRect.toRect());
    triangleImageView->setPixmap(QPixmap::fromImage(icon));
}

void MainTabView::setTabStatus(TabStatus status) {
    tabStatus = status;
    pulse_.reset();
    triangleImageView->setGraphicsEffect(nullptr);
    if (tabStatus != TabStatus::active || triangleIcon.isNull()) {
        triangleImageView->hide();
        update();
        return;
    }
    triangleImageView->setGeometry(triangleRect.toRect());
    triangleImageView->setPixmap(QPixmap::fromImage(triangleIcon));
    // The label owns its effect; the animations only point at it.
    auto* effect = platform::makeChild<QGraphicsOpacityEffect>(triangleImageView);
    triangleImageView->setGraphicsEffect(effect);
    auto group = std::make_unique<QSequentialAnimationGroup>();
    group->addAnimation(fade(effect, kDimmest, 1.0).release());  // owned by the group
    group->addAnimation(fade(effect, 1.0, kDimmest).release());
    group->setLoopCount(-1);
    group->start();
    pulse_ = std::move(group);
    triangleImageView->show();
    update();
}

}  // namespace kalvero::q2
