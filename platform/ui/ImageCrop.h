#pragma once

#include <QImage>
#include <QRectF>
#include <optional>

namespace kalvero::platform {

// Cuts a picture to a rectangle given in its pixels, as the picture dialogs
// save: the rectangle is first made integral (its edges moved outwards to whole
// pixels) and then intersected with the picture, so nothing beyond the
// picture's edges is padded in. None when nothing of the picture remains.
class ImageCrop {
  public:
    static std::optional<QImage> apply(const QImage& image, const QRectF& rect);
    static QRect integralInside(const QRectF& rect, const QSize& size);
};

}  // namespace kalvero::platform
