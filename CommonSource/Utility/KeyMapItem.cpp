/*
 * Builds one key code entry from its parts. The labels arrive by value and are moved into the
 * members, so passing temporaries costs no extra string copies.
 */
#include "CommonSource/Utility/KeyMapItem.h"

#include <utility>

namespace kalvero {

KeyMapItem::KeyMapItem(KeyType type, std::uint16_t usage, std::string nameJP, std::string nameUS,
                       std::string nameMacJP, std::string nameMacUS,
                       std::optional<std::int64_t> osKeyCode, bool drawTop)
    : type(type),
      usage(usage),
      nameJP(std::move(nameJP)),
      nameUS(std::move(nameUS)),
      nameMacJP(std::move(nameMacJP)),
      nameMacUS(std::move(nameMacUS)),
      osKeycode(osKeyCode),
      drawTop(drawTop) {}

}  // namespace kalvero
