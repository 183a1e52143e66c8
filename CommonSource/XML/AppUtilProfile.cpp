/*
 * Reads and writes settings archives that hold an XML member and an index listing that member's
 * name and sign. A read goes through the index first, then finds the member, compares its sign and
 * only then hands out the bytes for parsing. A write makes the same pair in one go, so the index
 * matches the member it is stored with. The load and save functions at the end only choose the XML
 * reader, the target record and the rules. Settings files are read leniently, while the index and
 * the default profile are read strictly.
 */
#include "CommonSource/XML/AppUtilProfile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/Logger.h"
#include "CommonSource/XML/ApplicationProfileXML.h"
#include "CommonSource/XML/ApplicationQ3ProfileXML.h"
#include "CommonSource/XML/CommonProfileXML.h"
#include "CommonSource/XML/DefaultProfileXML.h"
#include "CommonSource/XML/FileIndexXML.h"
#include "CommonSource/XML/RerirezProfileXML.h"

namespace kalvero::AppUtil {

namespace {

constexpr const char* kIndexName = "index.xml";
constexpr ReadRules kSettingsFile{MemberLookup::ExactName, true, true};
constexpr ReadRules kStrict{MemberLookup::ExactName, false, false};

std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

AppError readIndex(platform::ZipArchive& archive, const std::string& path, FileIndex& profile,
                   const std::string& readFile = kIndexName) {
    // Every signed archive has its index: one without it is damaged.
    const std::string bytes =
        ZipUtil::load(archive, path, readFile, false, ZipUtil::IfMissing::Logged);
    if (bytes.empty()) {
        return AppError::FileRead;
    }
    FileIndexXML reader;
    if (!acceptParse(reader.parse(bytes), path, readFile, kStrict)) {
        return AppError::FileRead;
    }
    // The caller's index is replaced only after a good parse, so it keeps its old content on an
    // error.
    profile = std::move(reader.fileIndex);
    return AppError::NoError;
}

}  // namespace

AppError readSignedMember(const std::string& path, const std::string& readFile,
                          const ReadRules& rules, std::optional<std::string>& bytes) {
    // Index and member are then read through the same archive object.
    platform::ZipArchive archive(path);
    return readSignedMember(archive, path, readFile, rules, bytes);
}

AppError readSignedMember(platform::ZipArchive& archive, const std::string& path,
                          const std::string& readFile, const ReadRules& rules,
                          std::optional<std::string>& bytes) {
    FileIndex index;
    if (const AppError error = readIndex(archive, path, index); error != AppError::NoError) {
        return error;
    }
    const bool ignoreCase = rules.lookup == MemberLookup::IgnoreCase;
    // Both sides of the comparison are folded, so "profile.xml" finds an entry named
    // "Profile.XML"; the entry's own spelling is later used to load the member.
    const std::string wanted = ignoreCase ? upperCase(readFile) : readFile;
    const auto& entries = index.fileIndexEntry;
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const auto& candidate) {
        return (ignoreCase ? upperCase(candidate.name) : candidate.name) == wanted;
    });
    // A filled index without the name means the member is not there. An empty index goes on to the
    // checks below and fails there.
    if (entry == entries.end() && !entries.empty()) {
        if (rules.lenient) {
            // Success with bytes left unset: the caller has to test the optional and not just the
            // error.
            return AppError::NoError;
        }
        KALVERO_LOG_INFO("Error: " + readFile + " is not listed in the index of " + path);
        return AppError::FileRead;
    }
    // An empty index names no member to look for without regard to case.
    const std::string memberName =
        !ignoreCase ? readFile : (entry != entries.end() ? entry->name : std::string());
    // The member is the one the index lists or the one asked for: it must be
    // there, and its absence is logged as damage.
    std::string data = memberName.empty() ? std::string()
                                          : ZipUtil::load(archive, path, memberName, false,
                                                          ZipUtil::IfMissing::Logged);
    // An empty member counts as unreadable, the same as one that could not be loaded.
    if (data.empty()) {
        return AppError::FileRead;
    }
    // The end test comes first, as there is no entry to compare with when the index is empty. An
    // exact-name read of an existing member then ends here with CrcError, while one that ignores
    // case has already returned FileRead for want of a name.
    if (entry == entries.end() || ProfileText::signOf(data) != entry->sign) {
        return AppError::CrcError;
    }
    // Set last, so no caller receives bytes whose sign did not match.
    bytes = std::move(data);
    return AppError::NoError;
}

void rememberSettingsRead(const std::string& path, const std::string& member,
                          const std::optional<SettingsFileMemory::Identity>& read, bool readable) {
    // The identity is the opened file's own, so it is the file read even when
    // another took its place meanwhile; a save compares it with what stands
    // there then.
    if (read) {
        SettingsFileMemory::shared().remember(path, member, *read, readable);
    } else {
        // With no identity to compare, an older note about this member would mislead a later save,
        // so it is dropped.
        SettingsFileMemory::shared().forget(path, member);
    }
}

bool acceptParse(bool parsed, const std::string& path, const std::string& readFile,
                 const ReadRules& rules) {
    if (!parsed) {
        KALVERO_LOG_INFO("Error: " + readFile + " of " + path + " is not well-formed XML");
    }
    // The failure is logged under either rule, but a lenient caller is told to go on.
    return parsed || rules.lenient;
}

bool standsAsFile(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a link to a regular file gives false, as does a
    // path that is missing or cannot be examined.
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec));
}

bool keepAsUnreadable(const std::string& path) {
    // A copy, not a move: when the new file cannot be written, the old one
    // stays where it was.
    std::error_code ec;
    // An earlier copy under this name is overwritten, so only the latest unreadable file is kept.
    std::filesystem::copy_file(path, path + ".unreadable",
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        KALVERO_LOG_INFO("Error: cannot keep the unreadable " + path + ": " + ec.message());
    }
    return !ec;
}

void reportWriteFailure(OnWriteFailure onFailure) {
    if (onFailure == OnWriteFailure::ShowMessage) {
        messageBox("CanNotWriteToThisFolder", "OK", "");
    }
}

AppError writeNewArchive(const std::string& path, const std::optional<std::string>& document,
                         const std::string& appendName, OnWriteFailure onFailure,
                         const std::optional<platform::FileIdentity>& replaced) {
    // Stays the result when the document is missing or the member name is refused, since no
    // archive is created then.
    AppError result = AppError::FileNotExist;
    // The index name is refused because the archive gets its own member of that name.
    if (!document || !ProfileText::isSafeMemberName(appendName) || appendName == kIndexName) {
        KALVERO_LOG_INFO("Error: no member \"" + appendName + "\" can be written to " + path);
    } else {
        // Line ends are converted before signing, so the sign covers exactly the text that is
        // stored. Signing the original document would make the next read fail with CrcError
        // whenever the conversion changed it.
        std::string member = ProfileText::toCRLF(*document);
        std::string index = ProfileText::toCRLF(
            FileIndexXML::construct({{appendName, ProfileText::signOf(member)}}));
        // The member is moved away only here, after its sign has been taken.
        result = ZipUtil::create(
            path, {{appendName, std::move(member)}, {kIndexName, std::move(index)}}, replaced);
    }
    // Refused input and a failed write are reported alike.
    if (result != AppError::NoError) {
        reportWriteFailure(onFailure);
    }
    return result;
}

AppError loadProfile(const std::string& path, FileIndex& profile, const std::string& readFile) {
    platform::ZipArchive archive(path);
    // The index is read directly, without a sign check, because signs are kept in the index for
    // the other members.
    return readIndex(archive, path, profile, readFile);
}

AppError loadProfile(const std::string& path, CommonProfile& profile, const std::string& readFile) {
    return loadRecord<CommonProfileXML, &CommonProfileXML::profile>(path, profile, readFile,
                                                                    kSettingsFile);
}

AppError loadProfile(const std::string& path, DefaultProfile& profile,
                     const std::string& readFile) {
    // Strict rules, so a damaged default profile is returned as an error and not passed over.
    return loadRecord<DefaultProfileXML, &DefaultProfileXML::profile>(path, profile, readFile,
                                                                      kStrict);
}

AppError loadProfile(const std::string& path, ApplicationProfile& profile,
                     const std::string& readFile) {
    return loadRecord<ApplicationProfileXML, &ApplicationProfileXML::appProfile>(
        path, profile, readFile, kSettingsFile);
}

AppError loadProfile(const std::string& path, RerirezProfile& profile,
                     const std::string& readFile) {
    return loadRecord<RerirezProfileXML, &RerirezProfileXML::appProfile>(path, profile, readFile,
                                                                         kSettingsFile);
}

AppError loadQ3Profile(const std::string& path, ApplicationQ3Profile& profile,
                       const std::string& readFile) {
    return loadRecord<ApplicationQ3ProfileXML, &ApplicationQ3ProfileXML::appProfile>(
        path, profile, readFile, kSettingsFile);
}

AppError saveQ3Profile(const std::string& path, const ApplicationQ3Profile& profile,
                       const std::string& appendName) {
    // The saves below share one settings routine and differ only in the XML type that writes the
    // record.
    return saveSettingsRecord<ApplicationQ3ProfileXML>(path, profile, appendName);
}

AppError saveProfile(const std::string& path, const CommonProfileFile& profile,
                     const std::string& appendName) {
    return saveSettingsRecord<CommonProfileXML>(path, profile, appendName);
}

AppError saveRerirezProfile(const std::string& path, const RerirezProfile& profile,
                            const std::string& appendName) {
    return saveSettingsRecord<RerirezProfileXML>(path, profile, appendName);
}

AppError saveProfile(const std::string& path, const ApplicationProfile& profile,
                     const std::string& appendName) {
    return saveSettingsRecord<ApplicationProfileXML>(path, profile, appendName);
}

}  // namespace kalvero::AppUtil
