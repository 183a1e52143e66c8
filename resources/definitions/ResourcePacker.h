#pragma once

#include <map>
#include <string>

namespace kalvero::resgen {

// Packs members into a profile archive with its signed index, the way the
// programs read them: XML members and the index are stored with CR LF line
// ends, other members as given.
class ResourcePacker {
  public:
    // `xmlMembers` and `otherMembers` map member names to bytes. Returns an
    // empty text on success, else why it failed.
    static std::string pack(const std::string& destination,
                            const std::map<std::string, std::string>& xmlMembers,
                            const std::map<std::string, std::string>& otherMembers);
};

}  // namespace kalvero::resgen
