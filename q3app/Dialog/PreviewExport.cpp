/*
 * Builds and writes the two export files. savePanelRequest turns the path of an earlier export
 * into the start state of the save panel, pngOf or csvLine produces the content, and write puts
 * finished bytes on disk. The functions share no state, so a caller passes each result on to the
 * next. A failure comes back as an empty optional or false.
 */
#include "q3app/Dialog/PreviewExport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QWidget>

#include "CommonSource/Utility/Logger.h"
#include "platform/files/AtomicFile.h"

namespace kalvero {
namespace {

constexpr int kLargestSide = 30000;
// Qt maps PNG quality to a zlib level, a higher value meaning less compression; the pixels are
// lossless either way.
constexpr int kPngQuality = 85;

}  // namespace

platform::FilePanel::Request PreviewExport::savePanelRequest(const std::string& storedPath,
                                                             const QString& suffix) {
    platform::FilePanel::Request request;
    request.kind = platform::FilePanel::Kind::Save;
    request.nameFilters = {suffix.toUpper() + " (*." + suffix + ")"};
    request.defaultSuffix = suffix;
    const QFileInfo stored(QString::fromStdString(storedPath));
    // Only the folder has to exist, so the old name is still offered after the file itself was
    // deleted.
    if (!storedPath.empty() && QFileInfo(stored.absolutePath()).isDir()) {
        request.directory = stored.absolutePath();
        request.fileName = stored.fileName();
    } else {
        request.directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    return request;
}

std::optional<QByteArray> PreviewExport::pngOf(QWidget& area, double devicePixelRatio) {
    // QSize rounds each side to the nearest integer: 801 x 401 at 1.5 gives 1202 x 602 pixels.
    const QSize pixels = area.size() * devicePixelRatio;
    if (pixels.isEmpty() || pixels.width() > kLargestSide || pixels.height() > kLargestSide) {
        return std::nullopt;
    }
    QImage bitmap(pixels, QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull()) {
        return std::nullopt;
    }
    // Set before rendering so the painter works in widget coordinates; at ratio 2 the view would
    // otherwise cover only the top-left quarter.
    bitmap.setDevicePixelRatio(devicePixelRatio);
    bitmap.fill(Qt::transparent);
    area.render(&bitmap, QPoint(), QRegion(),
                QWidget::DrawWindowBackground | QWidget::DrawChildren);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A light compression: the picture is mostly flat colour, and the
    // default level costs several times as long for a few per cent.
    if (!bitmap.save(&buffer, "PNG", kPngQuality)) {
        return std::nullopt;
    }
    return bytes;
}

std::string PreviewExport::csvField(const std::string& name) {
    if (name.find_first_of(",\"\r\n") == std::string::npos) {
        return name;
    }
    std::string quoted = "\"";
    // The name a"b comes out as "a""b".
    for (const char c : name) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string PreviewExport::csvLine(std::int64_t rank, const std::string& key, const std::string& fn,
                                   std::uint64_t count) {
    return std::to_string(rank) + "," + csvField(key) + "," + csvField(fn) + "," +
           std::to_string(count) + "\r\n";
}

bool PreviewExport::write(const std::string& path, const QByteArray& bytes,
                          const std::string& logPrefix) {
    std::string error;
    // The explicit size keeps zero bytes inside a PNG from ending the data early.
    if (platform::AtomicFile::write(path, std::string_view(bytes.constData(), bytes.size()),
                                    error)) {
        return true;
    }
    KALVERO_LOG_INFO(logPrefix + error);
    return false;
}

}  // namespace kalvero
