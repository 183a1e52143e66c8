#pragma once

#include <QImage>

namespace kalvero::platform {

// A Gaussian blur of standard deviation sigma (in pixels), made of three box
// blurs per axis so its time does not grow with sigma. Pixels beyond the edges
// repeat the edge pixel, so the borders neither darken nor fade. The result
// has the picture's size and is premultiplied ARGB; sigma not above 0 returns
// the picture converted to that format.
class GaussianBlur {
  public:
    static QImage apply(const QImage& image, double sigma);
};

}  // namespace kalvero::platform
