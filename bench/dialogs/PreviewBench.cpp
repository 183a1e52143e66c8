// The preview of a full-size keyboard's heat map: exporting its area as PNG at
// device pixel ratio 2 (goal: under 300 ms) and one refresh after an option
// click (goal: under 100 ms). The keyboard picture stands in for the keyboard
// view's rendering at the size of a full keyboard.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "CommonSource/Controls/MainView.h"
#include "CommonSource/Controls/ZTCheckBox.h"
#include "q3app/Dialog/DialogPreview.h"
#include "q3app/Dialog/PreviewExport.h"

namespace {

using kalvero::DialogPreview;

DialogPreview::Sources fullKeyboard() {
    return {[](bool, double) {
                QImage picture(1760, 600, QImage::Format_ARGB32_Premultiplied);
                picture.fill(QColor(40, 40, 40));
                QPainter painter(&picture);
                for (int key = 0; key < 108; ++key) {
                    painter.fillRect(20 + (key % 22) * 78, 30 + (key / 22) * 110, 70, 100,
                                     QColor::fromHsv((key * 13) % 360, 200, 230));
                }
                return std::optional<QImage>(picture);
            },
            [](std::uint64_t& total) {
                std::vector<DialogPreview::RankEntry> list;
                for (int i = 0; i < 108; ++i) {
                    list.push_back({static_cast<std::uint64_t>(5000 - i * 40), i + 1, "Key", "Fn",
                                    std::to_string(5000 - i * 40)});
                }
                total = 300000;
                return list;
            },
            [] { return std::string("KALVERO Full"); }};
}

void BM_ExportPngAtPixelRatio2(benchmark::State& state) {
    DialogPreview dialog(kalvero::AppParam::PreviewMode::Heatmap, fullKeyboard());
    dialog.createPreviewImage();
    for (auto _ : state) {
        auto png = kalvero::PreviewExport::pngOf(*dialog.previewImageView, 2.0);
        benchmark::DoNotOptimize(png);
    }
}
BENCHMARK(BM_ExportPngAtPixelRatio2)->Unit(benchmark::kMillisecond);

void BM_RefreshAfterAnOptionClick(benchmark::State& state) {
    DialogPreview dialog(kalvero::AppParam::PreviewMode::Heatmap, fullKeyboard());
    dialog.createPreviewImage();
    for (auto _ : state) {
        dialog.keyColorCheckBox->click();
    }
}
BENCHMARK(BM_RefreshAfterAnOptionClick)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<QApplication>(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
