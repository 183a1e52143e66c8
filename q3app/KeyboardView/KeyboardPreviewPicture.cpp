/*
 * Draws the preview off screen: a private KeyboardView lives in a plain parent widget, and
 * render() composes its pictures when the choice changed, then paints it into a transparent
 * pixmap.
 */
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

KeyboardPreviewPicture::KeyboardPreviewPicture()
    : area_(std::make_unique<QWidget>()), view_(platform::makeChild<KeyboardView>(area_.get())) {
    // The keys are placed in the main window's picture, so this view takes
    // the same area before it sizes itself to the keyboard's body.
    area_->resize(KeyboardViewController::kWidth, KeyboardViewController::kHeight);
    // Must come before initView(), which records this geometry as the frame the picture is later
    // centred in.
    view_->setGeometry(0, 0, KeyboardViewController::kWidth,
                       KeyboardViewController::kPictureHeight);
    view_->initView();
    view_->previewModeDraw = true;
    view_->keyboardIlluminationView->previewModeDraw = true;
    view_->keyboardCropView->previewModeDraw = true;
}

// Defined here because unique_ptr needs the complete QWidget type to delete it.
KeyboardPreviewPicture::~KeyboardPreviewPicture() = default;

std::optional<QImage> KeyboardPreviewPicture::render(bool panelPicture, double pixelRatio) {
    const auto keyboard = keytop::connectedKeyboard();
    if (!keyboard) {
        return std::nullopt;
    }
    const Choice choice{AppParam::previewDrawKeyMap == KeymapMode::Remap, panelPicture};
    // composed_ starts empty, so the first render composes.
    if (composed_ != choice) {
        KeyboardViewController::composePicture(*view_, *keyboard, choice.remap,
                                               choice.panelPicture);
        composed_ = choice;
    }
    if (view_->width() <= 0 || view_->height() <= 0) {
        return std::nullopt;
    }
    // A 400 x 150 view at ratio 2 gives 800 x 300 pixels, while painting still uses view
    // coordinates.
    QPixmap pixmap(view_->size() * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    // Without DrawWindowBackground, uncovered parts stay transparent. The body's shadow is a
    // sibling of the view, so it is not in the picture.
    view_->render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage picture = pixmap.toImage();
    if (picture.isNull()) {
        return std::nullopt;
    }
    return picture;
}

}  // namespace kalvero::q3
