/*
 * Adds a pulsing triangle mark to the base tab and maps this program's tab numbers to the base
 * class's. setTriangleIcon only places the picture; setTabStatus shows it and starts the pulse, so
 * the icon has to be set before the tab becomes active. Show and hide events then resume and pause
 * the same animation.
 */
#include "q2app/Controls/MainTabView.h"

#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

#include "platform/ui/QtChild.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

namespace {

constexpr double kDimmest = 0.3;
constexpr int kHalfPeriodMs = 1000;

std::unique_ptr<QVariantAnimation> fade(PulseImageView* view, double from, double to) {
    auto animation = std::make_unique<QVariantAnimation>();
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(kHalfPeriodMs);
    // The view is the connection's context, so the callback is dropped if the view goes first.
    QObject::connect(animation.get(), &QVariantAnimation::valueChanged, view,
                     [view](const QVariant& value) { view->setOpacity(value.toDouble()); });
    return animation;
}

}  // namespace

MainTabView::MainTabView(QWidget* parent, const QRect& frame)
    : kalvero::MainTabView(parent, frame),
      triangleImageView(platform::makeChild<PulseImageView>(this)) {  // owned by the tab
    triangleImageView->hide();
}

// Defined here because the header only forward-declares the animation type, which must be complete
// to be deleted.
MainTabView::~MainTabView() = default;

void MainTabView::setFunction(FunctionTab tab) {
    // A raw value the base enum doesn't know becomes None.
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
    // The size is in points: a 32 pixel icon at a device ratio of 2 takes 16. In a tab 200 wide
    // with a margin of 16 it then sits at x 168.
    const QSizeF size = icon.deviceIndependentSize();
    triangleRect = QRectF(width() - size.width() - marginLR, (height() - size.height()) / 2,
                          size.width(), size.height());
    triangleImageView->setGeometry(triangleRect.toRect());
    triangleImageView->setImage(icon);
}

void MainTabView::setTabStatus(TabStatus status) {
    tabStatus = status;
    // The old pulse goes first, so two animations never move the opacity at once.
    pulse_.reset();
    if (tabStatus != TabStatus::active || triangleIcon.isNull()) {
        triangleImageView->hide();
        update();
        return;
    }
    triangleImageView->setGeometry(triangleRect.toRect());
    triangleImageView->setImage(triangleIcon);
    triangleImageView->setOpacity(kDimmest);
    auto group = std::make_unique<QSequentialAnimationGroup>();
    group->addAnimation(fade(triangleImageView, kDimmest, 1.0).release());  // owned by the group
    group->addAnimation(fade(triangleImageView, 1.0, kDimmest).release());
    // Loops without end. Each round takes 2 s and finishes at the opacity where the next begins,
    // so there is no jump.
    group->setLoopCount(-1);
    group->start();
    // Pausing comes after start because only a running animation can be paused; showEvent resumes
    // it.
    if (!isVisible()) {
        group->pause();
    }
    pulse_ = std::move(group);
    triangleImageView->show();
    update();
}

void MainTabView::showEvent(QShowEvent* event) {
    kalvero::MainTabView::showEvent(event);
    // The state tests here and in hideEvent make repeated show or hide events harmless.
    if (pulse_ && pulse_->state() == QAbstractAnimation::Paused) {
        pulse_->resume();
    }
}

void MainTabView::hideEvent(QHideEvent* event) {
    kalvero::MainTabView::hideEvent(event);
    if (pulse_ && pulse_->state() == QAbstractAnimation::Running) {
        pulse_->pause();
    }
}

}  // namespace kalvero::q2
