// Blurring a 4000 × 3000 picture, as the picture dialog does at every slider
// move (goal: under 300 ms at radius 10 and at 100).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "platform/ui/GaussianBlur.h"

namespace {

QImage picture() {
    QImage image(4000, 3000, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(30, 120, 200));
    QPainter painter(&image);
    for (int i = 0; i < 40; ++i) {
        painter.fillRect(i * 100, (i * 73) % 3000, 90, 400, QColor::fromHsv(i * 9, 200, 220));
    }
    return image;
}

void BM_Blur4000x3000(benchmark::State& state) {
    const QImage source = picture();
    const double radius = static_cast<double>(state.range(0));
    for (auto _ : state) {
        QImage blurred = kalvero::platform::GaussianBlur::apply(source, radius);
        benchmark::DoNotOptimize(blurred.constBits());
    }
}
BENCHMARK(BM_Blur4000x3000)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
