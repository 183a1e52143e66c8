#pragma once

#include <QByteArray>
#include <QMimeData>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kalvero::q3 {

// What a row dragged from the remap lists carries to the keyboard picture:
// one item of type DRAG_TYPE holding the row's key code as decimal digits in
// UTF-8, nothing around them.
class RemapDragPayload {
  public:
    RemapDragPayload() = delete;

    static constexpr const char* DRAG_TYPE = "public.data";

    // The drag data of a row's usage text (empty text: an empty item).
    static std::unique_ptr<QMimeData> make(const std::string& usage);
    // The key code a drop carries: one to five decimal digits up to 65535,
    // nothing else; none for anything other.
    static std::optional<std::uint16_t> read(const QMimeData& data);
};

}  // namespace kalvero::q3
