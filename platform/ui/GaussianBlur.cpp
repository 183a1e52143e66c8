#include "platform/ui/GaussianBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <thread>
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

// The mean of a window of `width` samples as a multiplication: sum × scale
// >> 24 equals the rounded quotient for every sum of this blur (at most
// 255 × width), and a window of equal samples keeps their value exactly.
struct WindowMean {
    explicit WindowMean(std::uint32_t width)
        : scale(static_cast<std::uint32_t>(((1ULL << kShift) + width - 1) / width)) {}
    uchar operator()(std::uint32_t sum) const {
        return static_cast<uchar>((sum * scale + kHalf) >> kShift);
    }
    static constexpr int kShift = 24;
    static constexpr std::uint32_t kHalf = 1U << (kShift - 1);
    std::uint32_t scale;
};

// Runs work(begin, end) over [0, count) in slices on several threads; the
// slices touch disjoint parts of the picture.
template <typename Work>
void inSlices(int count, Work work) {
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    const int slices = std::min(threads, std::max(1, count / 64));
    std::vector<std::thread> helpers;
    const int step = (count + slices - 1) / slices;
    for (int begin = step; begin < count; begin += step) {
        helpers.emplace_back(work, begin, std::min(count, begin + step));
    }
    work(0, std::min(count, step));
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

// One horizontal box pass over the rows [first, last), from `src` into `dst`.
// Each row is first copied with its edge pixels repeated `radius` + 1 times
// on both sides, so the sliding sum needs no bounds checks.
void horizontalPass(const QImage& src, QImage& dst, int radius, int first, int last) {
    const int width = src.width();
    const WindowMean mean(2 * radius + 1);
    std::vector<uchar> padded(static_cast<std::size_t>(width + 2 * radius + 2) * kChannels);
    for (int y = first; y < last; ++y) {
        const uchar* in = src.constScanLine(y);
        uchar* out = dst.scanLine(y);
        for (int i = 0; i <= radius; ++i) {
            std::copy_n(in, kChannels, &padded[i * kChannels]);
            std::copy_n(in + (width - 1) * kChannels, kChannels,
                        &padded[(radius + 1 + width + i) * kChannels]);
        }
        std::copy_n(in, width * kChannels, &padded[(radius + 1) * kChannels]);
        // padded[j] is pixel j - radius - 1; the window of x runs from x - radius.
        std::array<std::uint32_t, kChannels> sums{};
        for (int j = 1; j <= 2 * radius + 1; ++j) {
            for (int c = 0; c < kChannels; ++c) {
                sums[c] += padded[j * kChannels + c];
            }
        }
        for (int x = 0; x < width; ++x) {
            const uchar* entering = &padded[(x + 2 * radius + 2) * kChannels];
            const uchar* leaving = &padded[(x + 1) * kChannels];
            for (int c = 0; c < kChannels; ++c) {
                out[x * kChannels + c] = mean(sums[c]);
                sums[c] += entering[c];
                sums[c] -= leaving[c];
            }
        }
    }
}

// One vertical box pass over the bytes [first, last) of every row, sliding a
// row of sums down the picture so the rows are read in memory order.
void verticalPass(const QImage& src, QImage& dst, int radius, int first, int last) {
    const int height = src.height();
    const WindowMean mean(2 * radius + 1);
    std::vector<std::uint32_t> sums(last - first, 0);
    for (int i = -radius; i <= radius; ++i) {
        const uchar* row = src.constScanLine(std::clamp(i, 0, height - 1)) + first;
        for (int v = 0; v < last - first; ++v) {
            sums[v] += row[v];
        }
    }
    for (int y = 0; y < height; ++y) {
        uchar* out = dst.scanLine(y) + first;
        const uchar* entering = src.constScanLine(std::min(y + radius + 1, height - 1)) + first;
        const uchar* leaving = src.constScanLine(std::max(y - radius, 0)) + first;
        for (int v = 0; v < last - first; ++v) {
            out[v] = mean(sums[v]);
            sums[v] += entering[v];
            sums[v] -= leaving[v];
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
    // Both pictures are detached before the threads write to them.
    current.bits();
    scratch.bits();
    for (const int radius : radii) {
        inSlices(current.height(), [&](int first, int last) {
            horizontalPass(current, scratch, radius, first, last);
        });
        std::swap(current, scratch);
    }
    const int bytes = current.width() * kChannels;
    for (const int radius : radii) {
        inSlices(bytes,
                 [&](int first, int last) { verticalPass(current, scratch, radius, first, last); });
        std::swap(current, scratch);
    }
    return current;
}

}  // namespace kalvero::platform
