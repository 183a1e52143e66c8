#include "q3app/KeyboardView/KeyboardPreviewPicture.h"

#include <QPixmap>
#include <QWidget>

#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/QtChild.h"
#include "q3app/KeyboardView/KeyboardCropView.h"
#include "q3app/KeyboardView/KeyboardIlluminationView.h"
#include "q3app/KeyboardView/KeyboardView.h"
#include "q3app/KeyboardView/KeyboardViewController.h"
#include "q3app/KeyboardView/KeytopGeometry.h"

namespace kalvero::q3 {

std::optional<QImage> KeyboardPreviewPicture::render(bool panelPicture, double pixelRatio) {
    const auto keyboard = keytop::connectedKeyboard();
    if (!keyboard) {
        return std::nullopt;
    }
    // The keys are placed in the main window's picture, so this view takes
    // the same area before it sizes itself to the keyboard's body.
    QWidget area;
    area.resize(KeyboardViewController::kWidth, KeyboardViewController::kHeight);
    auto* view = platform::makeChild<KeyboardView>(&area);
    view->setGeometry(0, 0, KeyboardViewController::kWidth, KeyboardViewController::kPictureHeight);
    view->initView();
    view->previewModeDraw = true;
    view->keyboardIlluminationView->previewModeDraw = true;
    view->keyboardCropView->previewModeDraw = true;
    KeyboardViewController::composePicture(
        *view, *keyboard, AppParam::previewDrawKeyMap == KeymapMode::Remap, panelPicture);
    if (view->width() <= 0 || view->height() <= 0) {
        return std::nullopt;
    }
    QPixmap pixmap(view->size() * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    view->render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage picture = pixmap.toImage();
    if (picture.isNull()) {
        return std::nullopt;
    }
    return picture;
}

}  // namespace kalvero::q3
