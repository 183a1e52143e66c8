#include "CommonSource/Controls/DropShadow.h"

#include <QHashFunctions>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <list>
#include <mutex>
#include <vector>

namespace kalvero {

namespace {

// The gaussian spread a blur radius stands for, matched to how the shadow
// looked when a blur effect drew it.
constexpr double kSigmaPerRadius = 0.6;
// Wide blurs run on a half-size silhouette, a quarter of the work: a shadow
// has no sharp detail to lose.
constexpr double kHalveFrom = 4;
// Three box blurs in a row come within a few percent of a gaussian.
constexpr int kBoxPasses = 3;

// A plane of 8-bit coverage.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> data;
};

// The picture's coverage with `pad` clear pixels around it, `shrink` times
// smaller (each pixel the mean of a square of them).
Mask coverageOf(const QImage& image, int pad, int shrink) {
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    Mask mask{(source.width() + 2 * pad + shrink - 1) / shrink,
              (source.height() + 2 * pad + shrink - 1) / shrink,
              {}};
    mask.data.assign(static_cast<std::size_t>(mask.width) * mask.height, 0);
    const int area = shrink * shrink;
    for (int y = 0; y < mask.height; ++y) {
        std::uint8_t* out = mask.data.data() + static_cast<std::size_t>(y) * mask.width;
        for (int x = 0; x < mask.width; ++x) {
            int sum = 0;
            for (int dy = 0; dy < shrink; ++dy) {
                const int sy = y * shrink + dy - pad;
                if (sy < 0 || sy >= source.height()) {
                    continue;
                }
                const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
                for (int dx = 0; dx < shrink; ++dx) {
                    const int sx = x * shrink + dx - pad;
                    if (sx >= 0 && sx < source.width()) {
                        sum += qAlpha(row[sx]);
                    }
                }
            }
            out[x] = static_cast<std::uint8_t>((sum + area / 2) / area);
        }
    }
    return mask;
}

// Box widths (odd) whose passes in a row come closest to a gaussian of sigma.
std::array<int, kBoxPasses> boxWidths(double sigma) {
    const double ideal = std::sqrt(12 * sigma * sigma / kBoxPasses + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) {
        --lower;
    }
    const double narrow = (12 * sigma * sigma - kBoxPasses * lower * lower -
                           4.0 * kBoxPasses * lower - 3.0 * kBoxPasses) /
                          (-4.0 * lower - 4);
    const int narrowCount = static_cast<int>(std::lround(narrow));
    std::array<int, kBoxPasses> widths{};
    for (int i = 0; i < kBoxPasses; ++i) {
        widths[i] = std::max(1, i < narrowCount ? lower : lower + 2);
    }
    return widths;
}

// A running-sum box blur of `count` samples `step` apart; outside is clear.
void boxLine(std::uint8_t* line, int count, std::ptrdiff_t step, int reach,
             std::vector<int>& scratch) {
    scratch.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        scratch[i] = line[i * step];
    }
    const int width = 2 * reach + 1;
    int sum = 0;
    for (int i = 0; i < std::min(reach, count); ++i) {
        sum += scratch[i];
    }
    for (int i = 0; i < count; ++i) {
        if (i + reach < count) {
            sum += scratch[i + reach];
        }
        if (i - reach - 1 >= 0) {
            sum -= scratch[i - reach - 1];
        }
        line[i * step] = static_cast<std::uint8_t>((sum + width / 2) / width);
    }
}

// Alpha only and on one thread: a shadow's plane is small next to a picture's
// four channels, and starting threads costs more than it saves.
void blur(Mask& mask, double sigma) {
    std::vector<int> scratch;
    for (const int width : boxWidths(sigma)) {
        const int reach = width / 2;
        if (reach == 0) {
            continue;
        }
        for (int y = 0; y < mask.height; ++y) {
            boxLine(mask.data.data() + static_cast<std::size_t>(y) * mask.width, mask.width, 1,
                    reach, scratch);
        }
        for (int x = 0; x < mask.width; ++x) {
            boxLine(mask.data.data() + x, mask.height, mask.width, reach, scratch);
        }
    }
}

// The coverage in the colour, through a table of the colour at each coverage.
QImage coloured(const Mask& mask, const QColor& colour) {
    const QRgb full = qPremultiply(colour.rgba());
    std::array<QRgb, 256> shades{};
    for (uint coverage = 0; coverage < shades.size(); ++coverage) {
        const auto scale = [coverage](int channel) {
            return static_cast<int>((static_cast<uint>(channel) * coverage + 127) / 255);
        };
        shades[coverage] =
            qRgba(scale(qRed(full)), scale(qGreen(full)), scale(qBlue(full)), scale(qAlpha(full)));
    }
    QImage image(mask.width, mask.height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < mask.height; ++y) {
        const std::uint8_t* in = mask.data.data() + static_cast<std::size_t>(y) * mask.width;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::transform(in, in + mask.width, out, [&shades](std::uint8_t c) { return shades[c]; });
    }
    return image;
}

QImage make(const QImage& image, const QColor& colour, double radius) {
    const double ratio = image.devicePixelRatio();
    const int pad = DropShadow::padding(radius, ratio);
    const double blurRadius = 2 * radius * ratio;
    const int shrink = blurRadius < kHalveFrom ? 1 : 2;
    Mask mask = coverageOf(image, pad, shrink);
    blur(mask, kSigmaPerRadius * blurRadius / shrink);
    const QImage blurred = coloured(mask, colour);
    QImage shadow;
    if (shrink == 1) {
        shadow = blurred;
    } else {
        shadow =
            QImage(image.size() + QSize(2 * pad, 2 * pad), QImage::Format_ARGB32_Premultiplied);
        shadow.fill(Qt::transparent);
        QPainter painter(&shadow);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, shrink * blurred.width(), shrink * blurred.height()),
                          blurred);
    }
    shadow.setDevicePixelRatio(ratio);
    return shadow;
}

// What a shadow is made from: the picture's coverage (by a hash of its
// pixels), its size and ratio, the colour and the radius.
struct Inputs {
    std::size_t pixels = 0;
    QSize size;
    double ratio = 1;
    QRgb colour = 0;
    double radius = 0;
    bool operator==(const Inputs&) const = default;
};

Inputs inputsOf(const QImage& image, const QColor& colour, double radius) {
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    const auto* bits = source.constBits();
    return Inputs{qHashBits(bits, static_cast<std::size_t>(source.sizeInBytes())), image.size(),
                  image.devicePixelRatio(), colour.rgba(), radius};
}

// The shadows made so far, the latest used first: windows and views of the
// same look are built again and again (each dialog that opens, each window a
// test builds), and the blur is the costly part. Bounded by the bytes held.
class ShadowCache {
  public:
    QImage get(const QImage& image, const QColor& colour, double radius) {
        const Inputs inputs = inputsOf(image, colour, radius);
        {
            const std::lock_guard lock(mutex_);
            for (auto it = entries_.begin(); it != entries_.end(); ++it) {
                if (it->first == inputs) {
                    entries_.splice(entries_.begin(), entries_, it);
                    return it->second;
                }
            }
        }
        QImage shadow = make(image, colour, radius);
        const std::lock_guard lock(mutex_);
        entries_.emplace_front(inputs, shadow);
        held_ += shadow.sizeInBytes();
        while (held_ > kMostBytes && entries_.size() > 1) {
            held_ -= entries_.back().second.sizeInBytes();
            entries_.pop_back();
        }
        return shadow;
    }

  private:
    static constexpr qsizetype kMostBytes = qsizetype{64} << 20;
    std::mutex mutex_;
    std::list<std::pair<Inputs, QImage>> entries_;
    qsizetype held_ = 0;
};

// The side of the small box whose shadow stands for a box's side of `side`
// pixels: its ends, the blur's reach beyond each (the three passes reach
// less than twice the padding, the half-size round trip a pixel more each
// way), and two alike pixels between, the band that stretches. The part
// removed is even, so that the far end meets the half-size blur's grid as
// in the whole box.
int smallSide(int side, int ends, int pad) {
    int small = 2 * (ends + 2 * pad + 2) + 2;
    if ((side - small) % 2 != 0) {
        ++small;
    }
    return std::min(small, side);
}

}  // namespace

QImage DropShadow::ofBox(QSize pixels, double ratio, double ends, const BoxShape& shape,
                         const QColor& colour, double radius) {
    const int pad = padding(radius, ratio);
    const int endPixels = static_cast<int>(std::ceil(std::max(0.0, ends) * ratio));
    const QSize small(smallSide(pixels.width(), endPixels, pad),
                      smallSide(pixels.height(), endPixels, pad));
    QImage outline(small, QImage::Format_ARGB32_Premultiplied);
    outline.fill(Qt::transparent);
    outline.setDevicePixelRatio(ratio);
    {
        QPainter painter(&outline);
        shape(painter, QRectF(QPointF(), QSizeF(small) / ratio));
    }
    return of(outline, colour, radius);
}

void DropShadow::paintBox(QPainter& painter, const QRectF& target, const QImage& shadow) {
    const double ratio = shadow.devicePixelRatio();
    // Per axis: the pixels before the middle two, the middle two stretched
    // by what the box adds, the rest.
    struct Span {
        int from;
        int count;
        double to;
        double length;
    };
    const auto spans = [](int size, double whole) {
        const int middle = std::max(0, size / 2 - 1);
        const double added = std::max(0.0, whole - size);
        const int band = std::min(2, size - middle);
        return std::array<Span, 3>{Span{0, middle, 0, double(middle)},
                                   Span{middle, band, double(middle), band + added},
                                   Span{middle + band, size - middle - band,
                                        middle + band + added, double(size - middle - band)}};
    };
    const auto columns = spans(shadow.width(), target.width() * ratio);
    const auto rows = spans(shadow.height(), target.height() * ratio);
    painter.save();
    // Alike pixels stretch to the same pixels; smoothing would blend the
    // band with the pixels beside it.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const Span& row : rows) {
        for (const Span& column : columns) {
            if (row.count == 0 || column.count == 0) {
                continue;
            }
            painter.drawImage(QRectF(target.x() + column.to / ratio, target.y() + row.to / ratio,
                                     column.length / ratio, row.length / ratio),
                              shadow, QRectF(column.from, row.from, column.count, row.count));
        }
    }
    painter.restore();
}

int DropShadow::padding(double radius, double ratio) {
    return static_cast<int>(std::ceil(2 * radius * ratio));
}

QImage DropShadow::of(const QImage& image, const QColor& colour, double radius) {
    // One per process: a shadow depends on nothing but its inputs.
    static ShadowCache cache;
    return cache.get(image, colour, radius);
}

}  // namespace kalvero
