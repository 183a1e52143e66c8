#include "q2app/Controls/MainTabView.h"

#include <QGraphicsOpacityEffect>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

#include "platform/ui/QtChild.h"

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
    triangleImageView->hide();
}

MainTabView::~MainTabView() = default;

void MainTabView::setTabStatus(TabStatus status) {
    tabStatus = status;
    pulse_.reset();
    triangleImageView->setGraphicsEffect(nullptr);
    if (tabStatus != TabStatus::active) {
        triangleImageView->hide();
        return;
    }
    if (!triangleIcon.isNull()) {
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
    }
    triangleImageView->show();
    update();
}

}  // namespace kalvero::q2
