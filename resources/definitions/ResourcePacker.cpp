/*
 * Turns two maps of members into one archive plus an index that pairs every member name with a
 * signature. The index is built last because it needs the signatures of all the other members, and
 * it has no entry for itself.
 */
#include "resources/definitions/ResourcePacker.h"

#include <array>
#include <vector>

#include "CommonSource/XML/FileIndexXML.h"
#include "CommonSource/XML/ProfileText.h"
#include "CommonSource/XML/ZipUtil.h"

namespace kalvero::resgen {

std::string ResourcePacker::pack(const std::string& destination,
                                 const std::map<std::string, std::string>& xmlMembers,
                                 const std::map<std::string, std::string>& otherMembers) {
    std::vector<platform::ZipArchive::Member> members;
    std::vector<std::array<std::string, 2>> index;
    for (const auto& [name, document] : xmlMembers) {
        std::string stored = ProfileText::toCRLF(document);
        // The signature covers the converted bytes that go into the archive, and must be taken
        // before the next line moves them away.
        index.push_back({name, ProfileText::signOf(stored)});
        members.push_back({name, std::move(stored)});
    }
    for (const auto& [name, bytes] : otherMembers) {
        index.push_back({name, ProfileText::signOf(bytes)});
        members.push_back({name, bytes});
    }
    members.push_back({"index.xml", ProfileText::toCRLF(FileIndexXML::construct(index))});
    if (ZipUtil::create(destination, members) != AppError::NoError) {
        return "cannot write " + destination;
    }
    return {};
}

}  // namespace kalvero::resgen
