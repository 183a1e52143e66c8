#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QGraphicsEffect>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "support/TestApplication.h"

// Shared by the UI tests: one offscreen application, pictures rendered to PNG
// files and read back for pixel probes, and pointer entry and exit.
namespace kalvero::test {

// Where the rendered pictures go: $KALVERO_UI_SNAPSHOTS when set (to keep
// them), else the test's private folder.
inline QString snapshotFolder() {
    const char* keep = std::getenv("KALVERO_UI_SNAPSHOTS");
    const char* root = std::getenv("KALVERO_TEST_ROOT");
    const QString folder = keep != nullptr   ? QString::fromLocal8Bit(keep)
                           : root != nullptr ? QString::fromLocal8Bit(root) + "/snapshots"
                                             : QDir::tempPath() + "/kalvero-snapshots";
    QDir().mkpath(folder);
    return folder;
}

// The widget drawn with its children, without the window's ground behind it.
inline QImage renderImage(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // A widget's own shadow effect is drawn by its parent; the probes look at
    // the widget's own pixels.
    QGraphicsEffect* effect = widget.graphicsEffect();
    if (effect != nullptr) {
        effect->setEnabled(false);
    }
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    if (effect != nullptr) {
        effect->setEnabled(true);
    }
    return image;
}

// Renders the widget to a PNG file and returns the picture read back from
// that file, as the pixel probes look at it.
inline QImage renderToPng(QWidget& widget, const std::string& name) {
    const QString path = snapshotFolder() + "/" + QString::fromStdString(name) + ".png";
    EXPECT_TRUE(renderImage(widget).save(path, "PNG")) << path.toStdString();
    QImage loaded(path);
    EXPECT_FALSE(loaded.isNull()) << path.toStdString();
    return loaded.convertToFormat(QImage::Format_ARGB32);
}

// Writes a picture of the widget to $KALVERO_UI_SNAPSHOTS when that is set,
// for a person to look at, in a test that checks the widgets rather than the
// pixels. A shown window is drawn on the offscreen screen in any case.
inline void renderForLooking(QWidget& widget, const std::string& name) {
    if (std::getenv("KALVERO_UI_SNAPSHOTS") != nullptr) {
        const QString path = snapshotFolder() + "/" + QString::fromStdString(name) + ".png";
        EXPECT_TRUE(renderImage(widget).save(path, "PNG")) << path.toStdString();
    }
}

// The bare comparison, for scans over many pixels: a failed colourNear
// formats its message, which over a whole widget costs seconds.
inline bool isNear(const QColor& actual, const QColor& expected, int tolerance = 3) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance &&
           std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

inline ::testing::AssertionResult colourNear(const QColor& actual, const QColor& expected,
                                             int tolerance = 3) {
    if (isNear(actual, expected, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "pixel " << actual.name(QColor::HexArgb).toStdString() << ", expected "
           << expected.name(QColor::HexArgb).toStdString();
}

inline ::testing::AssertionResult pixelIs(const QImage& image, int x, int y, const QColor& expected,
                                          int tolerance = 3) {
    return colourNear(image.pixelColor(x, y), expected, tolerance);
}

// Whether any pixel inside `area` has the colour (text colours are probed
// where a glyph's core is fully inked).
inline bool containsColour(const QImage& image, const QRect& area, const QColor& colour,
                           int tolerance = 2) {
    const QRect bounded = area.intersected(image.rect());
    for (int y = bounded.top(); y <= bounded.bottom(); ++y) {
        for (int x = bounded.left(); x <= bounded.right(); ++x) {
            if (isNear(image.pixelColor(x, y), colour, tolerance)) {
                return true;
            }
        }
    }
    return false;
}

inline void sendEnter(QWidget& widget) {
    const QPointF centre(widget.width() / 2.0, widget.height() / 2.0);
    QEnterEvent event(centre, widget.mapToGlobal(centre), widget.mapToGlobal(centre));
    QCoreApplication::sendEvent(&widget, &event);
}

inline void sendLeave(QWidget& widget) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &event);
}

}  // namespace kalvero::test
