#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace kalvero::q3 {

// The payload of an assignment code dragged from the remap panel's lists onto
// the keyboard picture: one item of this type whose bytes are the code's
// decimal digits in UTF-8, nothing around them.
class KeyCodeDrag {
  public:
    static inline const QString kType = QStringLiteral("public.data");

    static QByteArray encode(std::uint16_t code);
    // The code of a payload; none unless it is decimal digits alone naming a
    // value from 0 to 65535.
    static std::optional<std::uint16_t> decode(const QByteArray& bytes);
};

}  // namespace kalvero::q3
