// Renders the hand-drawn SVG icons into the PNG files the programs load.
//
//   kalvero-iconrender themed <out> <file.svg>...  -> <out>/Light/<name>.png and
//                                                     <out>/Dark/<name>.png
//   kalvero-iconrender plain <out> <file.svg>...   -> <out>/<name>.png
//
// The icons are drawn in the light theme's ink; the dark variant swaps that ink
// for white. A name ending in "@2x" is rendered at twice its point size.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kLightInk = "#676767";
constexpr const char* kDarkInk = "#FFFFFF";

bool render(const QByteArray& svg, const QString& stem, const QString& target) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "iconrender: %s is not a valid SVG\n", qPrintable(stem));
        return false;
    }
    const int scale = stem.endsWith(QLatin1String("@2x")) ? 2 : 1;
    const QSize size = renderer.defaultSize() * scale;
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!image.save(target, "PNG")) {
        std::fprintf(stderr, "iconrender: cannot write %s\n", qPrintable(target));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: kalvero-iconrender themed|plain <out> <file.svg>...\n");
        return 2;
    }
    const bool themed = QString::fromLocal8Bit(argv[1]) == QLatin1String("themed");
    const QString out = QString::fromLocal8Bit(argv[2]);
    bool ok = true;
    for (int i = 3; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "iconrender: cannot read %s\n", argv[i]);
            ok = false;
            continue;
        }
        const QByteArray svg = file.readAll();
        const QString stem = QFileInfo(file.fileName()).completeBaseName();
        if (themed) {
            QByteArray dark = svg;
            dark.replace(kLightInk, kDarkInk);
            ok = render(svg, stem, out + "/Light/" + stem + ".png") && ok;
            ok = render(dark, stem, out + "/Dark/" + stem + ".png") && ok;
        } else {
            ok = render(svg, stem, out + "/" + stem + ".png") && ok;
        }
    }
    return ok ? 0 : 1;
}
