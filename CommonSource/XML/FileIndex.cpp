/*
 * Lists the entries one per line in stored order; an empty index gives "FileIndex []".
 */
#include "CommonSource/XML/FileIndex.h"

namespace kalvero {

std::string FileIndex::description() const {
    std::string text = "FileIndex [";
    for (const auto& entry : fileIndexEntry) {
        text += "\n   [name: " + entry.name + ", sign: " + entry.sign + "]";
    }
    return text + "]";
}

}  // namespace kalvero
