/*
 * Carries a key code through a drag as text: make stores the bytes unchecked, and read does the
 * checking at the drop.
 */
#include "q3app/FunctionPanel/RemapDragPayload.h"

#include <QString>

namespace kalvero::q3 {

std::unique_ptr<QMimeData> RemapDragPayload::make(const std::string& usage) {
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(DRAG_TYPE),
                  QByteArray(usage.data(), static_cast<qsizetype>(usage.size())));
    return data;
}

std::optional<std::uint16_t> RemapDragPayload::read(const QMimeData& data) {
    const QString type = QString::fromLatin1(DRAG_TYPE);
    if (!data.hasFormat(type)) {
        return std::nullopt;
    }
    const QByteArray bytes = data.data(type);
    // Five digits reach 99999 at most, so the 32-bit sum below cannot overflow before its range
    // check.
    if (bytes.isEmpty() || bytes.size() > 5) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (const char c : bytes) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    // "65535" passes, while "65536" gives none.
    if (value > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

}  // namespace kalvero::q3
