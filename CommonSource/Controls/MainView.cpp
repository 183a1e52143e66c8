#include "CommonSource/Controls/MainView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/UiParts/AppUtilImages.h"

namespace kalvero {

MainView::MainView(QWidget* parent) : ZTBackgroundView(parent) {}

void MainView::paintEvent(QPaintEvent* event) {
    ZTBackgroundView::paintEvent(event);
    // The hub's main view shows no picture.
    if (!drawPicture || AppParam::applicationType == ApplicationType::RERIREZ) {
        return;
    }
    const auto picture = AppUtil::getAppBackgroundImage();
    if (!picture) {
        return;
    }
    // The brush's origin is the view's top-left corner, so the tiles start there
    // with the picture's top edge on the view's top edge.
    QPainter painter(this);
    painter.fillRect(event->rect(), QBrush(QPixmap::fromImage(*picture)));
}

}  // namespace kalvero
