/*
 * Builds the entry of one key or indicator LED and turns its key number into a per-key table slot.
 */
#include "CommonSource/Device/KeytopEntryQ3.h"

namespace kalvero {

KeytopEntryQ3::KeytopEntryQ3(KeytopEntryType type_, std::string name_, int code_, int group_,
                             std::vector<platform::Rect> keytopMatrix,
                             std::vector<platform::Rect> frameMatrix, platform::Rect ledFrame_)
    : type(type_),
      name(std::move(name_)),
      code(code_),
      group(group_),
      keytop(std::move(keytopMatrix)),
      frame(std::move(frameMatrix)),
      ledFrame(ledFrame_) {}

int KeytopEntryQ3::tableIndex() const {
    // Key 1 gives slot 0 and key 128 slot 127; 0 and 129 both give -1.
    return code >= 1 && code <= 128 ? code - 1 : -1;
}

}  // namespace kalvero
