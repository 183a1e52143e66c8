#include "q2app/Controls/PulseImageView.h"

#include <QPainter>
#include <cmath>

namespace kalvero::q2 {
namespace {

// The smallest change of opacity worth a repaint: about 1/32, finer than the
// eye follows on a mark a few points wide.
constexpr double kVisibleStep = 1.0 / 32;

}  // namespace

PulseImageView::PulseImageView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PulseImageView::setImage(const QImage& image) {
    image_ = image;
    update();
}

void PulseImageView::setOpacity(double opacity) {
    opacity_ = opacity;
    if (std::abs(opacity_ - drawnOpacity_) >= kVisibleStep) {
        update();
    }
}

void PulseImageView::paintEvent(QPaintEvent*) {
    drawnOpacity_ = opacity_;
    if (image_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setOpacity(opacity_);
    painter.drawImage(QRectF(rect()), image_);
}

}  // namespace kalvero::q2
