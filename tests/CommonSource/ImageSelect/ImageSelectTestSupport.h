#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "platform/ui/UiTestSupport.h"

namespace kalvero::test {

// A private folder for the pictures a test writes.
inline std::string pictureFolder() {
    const char* root = std::getenv("KALVERO_TEST_ROOT");
    const QString folder =
        (root != nullptr ? QString::fromLocal8Bit(root) : QDir::tempPath()) + "/pictures";
    QDir().mkpath(folder);
    return folder.toStdString();
}

// Writes a picture of `size` as PNG: `fill` with a darker square in the
// top-left quarter so a crop shows which part it took. Returns its path.
inline std::string writePicture(const std::string& name, QSize size,
                                QColor fill = QColor(40, 160, 220)) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(fill);
    QPainter(&image).fillRect(QRect(0, 0, size.width() / 4, size.height() / 4), fill.darker(200));
    const std::string path = pictureFolder() + "/" + name;
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    return path;
}

// Writes raw bytes as a file; returns its path.
inline std::string writeBytes(const std::string& name, const QByteArray& bytes) {
    const std::string path = pictureFolder() + "/" + name;
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// A mouse event sent straight to the widget at a point of its own.
inline void mouseAt(QWidget& widget, QEvent::Type type, QPointF local) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, local, widget.mapToGlobal(local), Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// Press at `from`, drag through `to`, release there.
inline void drag(QWidget& widget, QPointF from, QPointF to) {
    mouseAt(widget, QEvent::MouseButtonPress, from);
    mouseAt(widget, QEvent::MouseMove, to);
    mouseAt(widget, QEvent::MouseButtonRelease, to);
}

}  // namespace kalvero::test
