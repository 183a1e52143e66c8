// kalvero-mousepictures <folder>: draws the mouse tab pictures that the mouse
// definitions name into <folder>: the button, sensor and settings tabs' body,
// the LED tab's body in every LED state, and the LED tab's body with
// transparent windows over the two LEDs, which the program colours itself.
//
// Every picture is the main view's size (1000 × 560 points, origin at the top
// left here); the LED windows sit where the program paints them: indicator
// (430, 260, 90, 30) and logo (430, 95, 90, 30) from the bottom left.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 560;
const QRectF kIndicator(430, kHeight - 290, 90, 30);
const QRectF kLogo(430, kHeight - 125, 90, 30);
const QColor kShell(58, 58, 62);
const QColor kEdge(120, 120, 128);
const QColor kDark(30, 30, 32);

struct Colour {
    const char* name;
    QColor lit;
};
// The definition's colour names, as the LEDs light.
const Colour kColours[] = {
    {"blue", QColor(0, 0, 255)},     {"cyan", QColor(0, 255, 255)},
    {"green", QColor(0, 255, 0)},    {"purple", QColor(255, 0, 255)},
    {"red", QColor(255, 0, 0)},      {"white", QColor(240, 240, 240)},
    {"yellow", QColor(255, 255, 0)},
};

// The body seen from above: shell, the two main buttons, wheel, DPI switch
// and the side buttons; the LED windows are left for the caller.
void drawBody(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shell;
    shell.addRoundedRect(QRectF(375, 40, 200, 440), 100, 110);
    painter.fillPath(shell, kShell);
    painter.setPen(QPen(kEdge, 2));
    painter.drawPath(shell);
    painter.drawLine(QPointF(475, 42), QPointF(475, 230));   // between buttons 1 and 2
    painter.drawLine(QPointF(380, 230), QPointF(570, 230));  // the buttons' lower edge
    painter.setBrush(kDark);
    painter.drawRoundedRect(QRectF(463, 90, 24, 60), 10, 10);  // wheel
    painter.drawRoundedRect(QRectF(465, 170, 20, 36), 6, 6);   // DPI switch
    painter.drawRoundedRect(QRectF(366, 290, 14, 50), 5, 5);   // button 4
    painter.drawRoundedRect(QRectF(366, 350, 14, 50), 5, 5);   // button 5
    painter.drawRoundedRect(QRectF(570, 290, 14, 50), 5, 5);   // button 6
}

// The LED areas: lit in `colour` or dark.
void drawLeds(QPainter& painter, std::optional<QColor> indicator, std::optional<QColor> logo) {
    painter.fillRect(kIndicator, indicator.value_or(kDark));
    painter.fillRect(kLogo, logo.value_or(kDark));
}

// The surface under the sensor and the distance the mouse stops tracking at.
void drawLiftOff(QPainter& painter, bool high) {
    const double surface = 480 + (high ? 36 : 24);
    painter.setPen(QPen(QColor(232, 25, 75), 3));
    painter.drawLine(QPointF(395, surface), QPointF(555, surface));
    painter.setPen(QPen(QColor(232, 25, 75), 2, Qt::DashLine));
    painter.drawLine(QPointF(475, 480), QPointF(475, surface));
}

QImage blank() {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

bool save(const QImage& image, const QString& folder, const QString& name) {
    const QString path = folder + "/" + name;
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "kalvero-mousepictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QImage ledPicture(std::optional<QColor> indicator, std::optional<QColor> logo) {
    QImage image = blank();
    QPainter painter(&image);
    drawBody(painter);
    drawLeds(painter, indicator, logo);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kalvero-mousepictures <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    bool ok = true;

    QImage body = blank();
    {
        QPainter painter(&body);
        drawBody(painter);
        drawLeds(painter, std::nullopt, std::nullopt);
    }
    for (const char* name : {"mouse.png", "mouse-buttons.png", "mouse-settings.png"}) {
        ok = save(body, folder, name) && ok;
    }
    for (const bool high : {false, true}) {
        QImage sensor = body;
        QPainter painter(&sensor);
        drawLiftOff(painter, high);
        painter.end();
        ok = save(sensor, folder, high ? "mouse-sensor-high.png" : "mouse-sensor-low.png") && ok;
    }
    ok = save(ledPicture(std::nullopt, std::nullopt), folder, "mouse-led-off.png") && ok;
    for (const Colour& colour : kColours) {
        const QString name = QString::fromLatin1(colour.name) + ".png";
        ok = save(ledPicture(colour.lit, colour.lit), folder, "mouse-led-" + name) && ok;
        ok = save(ledPicture(colour.lit, std::nullopt), folder, "mouse-led-indi-" + name) && ok;
        ok = save(ledPicture(std::nullopt, colour.lit), folder, "mouse-led-logo-" + name) && ok;
    }
    // The body with the LED windows cut out.
    QImage alpha = blank();
    {
        QPainter painter(&alpha);
        drawBody(painter);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(kIndicator, Qt::transparent);
        painter.fillRect(kLogo, Qt::transparent);
    }
    ok = save(alpha, folder, "mouse-led-alpha.png") && ok;
    return ok ? 0 : 1;
}
