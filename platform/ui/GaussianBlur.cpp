#include "platform/ui/GaussianBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kalvero::platform {
namespace {

constexpr int kPasses = 3;
constexpr int kChannels = 4;

// Radii of the box blurs whose succession comes closest to the Gaussian of
// sigma: widths wl or wl + 2 (odd), as many of each as make the variance right.
std::array<int, kPasses> boxRadii(double sigma) {
    const double ideal = std::sqrt(12.0 * sigma * sigma / kPasses + 1.0);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) {
        --lower;
    }
    const double smaller =
        (12.0 * sigma * sigma - kPasses * lower * lower - 4.0 * kPasses * lower - 3.0 * kPasses) /
        (-4.0 * lower - 4.0);
    const int count = static_cast<int>(std::lround(smaller));
    std::array<int, kPasses> radii{};
    for (int i = 0; i < kPasses; ++i) {
        const int width = i < count ? lower : lower + 2;
        radii[i] = std::max(0, (width - 1) / 2);
    }
    return radii;
}

// The sum of `radius` + 1 + `radius` samples around index 0 with clamped
// edges: samples before 0 repeat the first, beyond count - 1 the last.
template <typename Sample>
std::uint32_t initialSum(Sample sample, int count, int radius) {
    std::uint32_t sum = static_cast<std::uint32_t>(radius + 1) * sample(0);
    const int inside = std::min(radius, count - 1);
    for (int i = 1; i <= inside; ++i) {
        sum += sample(i);
    }
    sum += static_cast<std::uint32_t>(radius - inside) * sample(count - 1);
    return sum;
}

// One horizontal box pass over every row, from `src` into `dst`.
void horizontalPass(const QImage& src, QImage& dst, int radius) {
    const int width = src.width();
    const std::uint32_t window = 2 * radius + 1;
    for (int y = 0; y < src.height(); ++y) {
        const uchar* in = src.constScanLine(y);
        uchar* out = dst.scanLine(y);
        for (int c = 0; c < kChannels; ++c) {
            const auto sample = [&](int x) -> std::uint32_t { return in[x * kChannels + c]; };
            std::uint32_t sum = initialSum(sample, width, radius);
            for (int x = 0; x < width; ++x) {
                out[x * kChannels + c] = static_cast<uchar>((sum + window / 2) / window);
                sum += sample(std::min(x + radius + 1, width - 1));
                sum -= sample(std::max(x - radius, 0));
            }
        }
    }
}

// One vertical box pass, sliding a row of sums down the picture so the rows
// are read in memory order.
void verticalPass(const QImage& src, QImage& dst, int radius) {
    const int height = src.height();
    const int values = src.width() * kChannels;
    const std::uint32_t window = 2 * radius + 1;
    std::vector<std::uint32_t> sums(values);
    for (int i = 0; i < values; ++i) {
        sums[i] = initialSum([&](int y) -> std::uint32_t { return src.constScanLine(y)[i]; },
                             height, radius);
    }
    for (int y = 0; y < height; ++y) {
        uchar* out = dst.scanLine(y);
        const uchar* entering = src.constScanLine(std::min(y + radius + 1, height - 1));
        const uchar* leaving = src.constScanLine(std::max(y - radius, 0));
        for (int i = 0; i < values; ++i) {
            out[i] = static_cast<uchar>((sums[i] + window / 2) / window);
            sums[i] += entering[i];
            sums[i] -= leaving[i];
        }
    }
}

}  // namespace

QImage GaussianBlur::apply(const QImage& image, double sigma) {
    QImage current = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!(sigma > 0.0) || current.isNull()) {
        return current;
    }
    QImage scratch(current.size(), current.format());
    scratch.setDevicePixelRatio(current.devicePixelRatio());
    const std::array<int, kPasses> radii = boxRadii(sigma);
    for (const int radius : radii) {
        horizontalPass(current, scratch, radius);
        std::swap(current, scratch);
    }
    for (const int radius : radii) {
        verticalPass(current, scratch, radius);
        std::swap(current, scratch);
    }
    return current;
}

}  // namespace kalvero::platform
