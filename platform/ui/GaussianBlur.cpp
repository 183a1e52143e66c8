#include "platform/ui/GaussianBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include <QColorSpace>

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

// The picture's pixels as rows of bytes, taken before the threads start so
// none of them detaches or reallocates the picture.
struct Rows {
    uchar* bits;
    qsizetype stride;
    int width;
    int height;
    uchar* row(int y) const { return bits + y * stride; }
};

// One box pass over a row of `width` pixels, from `in` into `out` (which may
// not be `in`). The row is first copied into `padded` with its edge pixels
// repeated `radius` + 1 times on both sides, so the sliding sum needs no
// bounds checks.
void boxRow(const uchar* in, uchar* out, int width, int radius, std::vector<uchar>& padded) {
    const WindowMean mean(2 * radius + 1);
    padded.resize(static_cast<std::size_t>(width + 2 * radius + 2) * kChannels);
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

// All horizontal passes of the rows [first, last), from `src` into `dst`: a
// row goes through every pass while it is in the cache, so the picture is
// read and written once.
void horizontalPasses(const QImage& src, const Rows& dst, const std::array<int, kPasses>& radii,
                      int first, int last) {
    const std::size_t rowBytes = static_cast<std::size_t>(dst.width) * kChannels;
    std::vector<uchar> padded;
    std::vector<uchar> between[2] = {std::vector<uchar>(rowBytes), std::vector<uchar>(rowBytes)};
    for (int y = first; y < last; ++y) {
        const uchar* in = src.constScanLine(y);
        for (int pass = 0; pass < kPasses; ++pass) {
            uchar* out = pass + 1 == kPasses ? dst.row(y) : between[pass % 2].data();
            boxRow(in, out, dst.width, radii[pass], padded);
            in = out;
        }
    }
}

// One vertical box pass, in place, over the bytes [first, last) of every
// row, sliding a row of sums down the picture so the rows are read in memory
// order. A row's bytes are kept in `saved` before they are overwritten, for
// as long as the window still needs them (radius + 1 rows).
void verticalPass(const Rows& rows, int radius, int first, int last, std::vector<uchar>& saved) {
    const int bytes = last - first;
    const int keptRows = radius + 1;
    const WindowMean mean(2 * radius + 1);
    saved.resize(static_cast<std::size_t>(keptRows) * bytes);
    std::vector<std::uint32_t> sums(bytes, 0);
    for (int i = -radius; i <= radius; ++i) {
        const uchar* row = rows.row(std::clamp(i, 0, rows.height - 1)) + first;
        for (int v = 0; v < bytes; ++v) {
            sums[v] += row[v];
        }
    }
    for (int y = 0; y < rows.height; ++y) {
        uchar* out = rows.row(y) + first;
        uchar* keep = &saved[static_cast<std::size_t>(y % keptRows) * bytes];
        std::copy_n(out, bytes, keep);
        // The leaving row (at most `radius` rows up, row 0 near the top) is
        // already overwritten; its bytes are in `saved`. The entering row
        // lies below and is still untouched.
        const uchar* leaving =
            &saved[static_cast<std::size_t>(std::max(y - radius, 0) % keptRows) * bytes];
        const uchar* entering = y + 1 < rows.height
                                    ? rows.row(std::min(y + radius + 1, rows.height - 1)) + first
                                    : keep;
        for (int v = 0; v < bytes; ++v) {
            out[v] = mean(sums[v]);
            sums[v] += entering[v];
            sums[v] -= leaving[v];
        }
    }
}

}  // namespace

QImage GaussianBlur::apply(const QImage& image, double sigma) {
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!(sigma > 0.0) || source.isNull()) {
        return source;
    }
    QImage blurred(source.size(), source.format());
    blurred.setDevicePixelRatio(source.devicePixelRatio());
    blurred.setDotsPerMeterX(source.dotsPerMeterX());
    blurred.setDotsPerMeterY(source.dotsPerMeterY());
    blurred.setColorSpace(source.colorSpace());
    const Rows rows{blurred.bits(), blurred.bytesPerLine(), blurred.width(), blurred.height()};
    const std::array<int, kPasses> radii = boxRadii(sigma);
    inSlices(rows.height,
             [&](int first, int last) { horizontalPasses(source, rows, radii, first, last); });
    inSlices(rows.width * kChannels, [&](int first, int last) {
        std::vector<uchar> saved;
        for (const int radius : radii) {
            verticalPass(rows, radius, first, last, saved);
        }
    });
    return blurred;
}

}  // namespace kalvero::platform
