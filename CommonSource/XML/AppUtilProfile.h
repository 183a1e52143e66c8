#pragma once

#include <optional>
#include <string>

#include "CommonSource/Utility/AppError.h"
#include "CommonSource/XML/ProfileText.h"
#include "CommonSource/XML/SettingsFileMemory.h"
#include "CommonSource/XML/ZipUtil.h"

namespace kalvero {
class ApplicationProfile;
class ApplicationQ3Profile;
class CommonProfile;
class CommonProfileFile;
class DefaultProfile;
class FileIndex;
class RerirezProfile;
}  // namespace kalvero

// Reading and writing records in profile archives: a zip archive whose
// "index.xml" lists every other member with its sign (the CRC-16 of its bytes
// as "%04X"). A member is trusted only when its sign matches.
namespace kalvero::AppUtil {

// ---- Readers. Each overload reads the member `readFile` of the archive at
// `path`, checks its sign and, on success, replaces `profile` with a record
// parsed from it. FileRead: archive, index or member missing, empty, refused
// or (for profiles and definitions) not listed or not well-formed; CrcError:
// the sign does not match, or the index is empty. A settings file whose index
// does not list the member gives NoError with `profile` untouched.

// Reads the index itself (no sign).
AppError loadProfile(const std::string& path, FileIndex& profile, const std::string& readFile);
AppError loadProfile(const std::string& path, CommonProfile& profile, const std::string& readFile);
AppError loadProfile(const std::string& path, DefaultProfile& profile, const std::string& readFile);
AppError loadProfile(const std::string& path, ApplicationProfile& profile,
                     const std::string& readFile);
AppError loadProfile(const std::string& path, RerirezProfile& profile, const std::string& readFile);
AppError loadQ3Profile(const std::string& path, ApplicationQ3Profile& profile,
                       const std::string& readFile);

// ---- Writers. A new archive holding the one member `appendName` and its
// index replaces the file at `path` whole; on failure the old file stays as
// it was and the result is FileNotExist. The settings writers keep a file
// they replace that did not read as "<name>.unreadable" (saveSettingsRecord).

// Shows "CanNotWriteToThisFolder" on failure.
AppError saveQ3Profile(const std::string& path, const ApplicationQ3Profile& profile,
                       const std::string& appendName);
// The writer of Common.ini (the member is built by CommonProfileXML); shows
// "CanNotWriteToThisFolder" on failure, as every settings writer does.
AppError saveProfile(const std::string& path, const CommonProfileFile& profile,
                     const std::string& appendName);
// The writers of KALVERO_RERIREZ.ini and Application.ini, the same way.
AppError saveRerirezProfile(const std::string& path, const RerirezProfile& profile,
                            const std::string& appendName);
AppError saveProfile(const std::string& path, const ApplicationProfile& profile,
                     const std::string& appendName);

// ---- The shared bodies, one per direction, for the typed overloads.

enum class MemberLookup {
    ExactName,
    // Names compared in upper case; the member is read under the name the index gives.
    IgnoreCase,
};

struct ReadRules {
    MemberLookup lookup = MemberLookup::ExactName;
    // Settings files: a member the index does not list leaves the record as
    // it is, and a document that does not parse yields what was read before
    // the fault, both with NoError.
    bool lenient = false;
    // Settings files: whether the file read whole is remembered for the
    // next save over it (SettingsFileMemory).
    bool remember = false;
};

enum class OnWriteFailure { Silent, ShowMessage };

// Finds, reads and checks the member. NoError with no bytes: nothing to read.
AppError readSignedMember(const std::string& path, const std::string& readFile,
                          const ReadRules& rules, std::optional<std::string>& bytes);
// The same in the archive opened from `path`.
AppError readSignedMember(platform::ZipArchive& archive, const std::string& path,
                          const std::string& readFile, const ReadRules& rules,
                          std::optional<std::string>& bytes);
// Remembers whether the settings file read from `path`, the file `read` (as
// it was when opened, before anything was read), read whole; forgets what
// was known of `path` when no file was read.
void rememberSettingsRead(const std::string& path, const std::string& member,
                          const std::optional<SettingsFileMemory::Identity>& read, bool readable);
// Whether a parse result is acceptable under the rules (logs a failure).
bool acceptParse(bool parsed, const std::string& path, const std::string& readFile,
                 const ReadRules& rules);
// Whether a regular file (not a folder, not a link) stands at `path`.
bool standsAsFile(const std::string& path);
// Copies the file at `path` to `path` + ".unreadable", over an older one;
// false when the copy could not be made.
bool keepAsUnreadable(const std::string& path);
// Shows the message of a failed write when `onFailure` says so.
void reportWriteFailure(OnWriteFailure onFailure);
// Writes `document` (LF line ends, none when the writer failed) as the member
// `appendName` with its index into a new archive at `path`; `replaced` as
// for ZipUtil::create.
AppError writeNewArchive(const std::string& path, const std::optional<std::string>& document,
                         const std::string& appendName, OnWriteFailure onFailure,
                         const std::optional<platform::FileIdentity>& replaced = std::nullopt);

// Reader: a record reader class (XmlRecordReader); Field: its member that
// holds the result.
template <typename Reader, auto Field, typename Record>
AppError loadRecord(const std::string& path, Record& profile, const std::string& readFile,
                    const ReadRules& rules = {}) {
    platform::ZipArchive archive(path);
    std::optional<std::string> bytes;
    const AppError error = readSignedMember(archive, path, readFile, rules, bytes);
    Reader reader;
    const bool parsed = error == AppError::NoError && bytes && reader.parse(*bytes);
    if (rules.remember) {
        rememberSettingsRead(path, readFile, archive.identity(), parsed);
    }
    if (error != AppError::NoError || !bytes) {
        return error;
    }
    if (!acceptParse(parsed, path, readFile, rules)) {
        return AppError::FileRead;
    }
    profile = std::move(reader.*Field);
    return AppError::NoError;
}

// Writer: a class with a static construct(profile) giving the document.
template <typename Writer, typename Record>
AppError saveRecord(const std::string& path, const Record& profile, const std::string& appendName,
                    OnWriteFailure onFailure,
                    const std::optional<platform::FileIdentity>& replaced = std::nullopt) {
    return writeNewArchive(path, Writer::construct(profile), appendName, onFailure, replaced);
}

// Whether a regular file stands at `path` whose member `member` the
// programs cannot read whole (missing, not signed, damaged, not a document
// `Xml` parses): the programs started from defaults in its place.
template <typename Xml>
bool isUnreadableSettingsFile(const std::string& path, const std::string& member) {
    if (!standsAsFile(path)) {
        return false;
    }
    std::optional<std::string> bytes;
    if (readSignedMember(path, member, ReadRules{}, bytes) != AppError::NoError || !bytes) {
        return true;
    }
    Xml reader;
    return !reader.parse(*bytes);
}

// Whether the file `now` at `path` (none: no regular file) is an unreadable
// settings file, as this program's own reading of it found when the same
// file still stands there, else as reading it again finds.
template <typename Xml>
bool settingsFileUnreadable(const std::string& path, const std::string& member,
                            const std::optional<SettingsFileMemory::Identity>& now) {
    if (!now) {
        return false;
    }
    if (const std::optional<bool> readable =
            SettingsFileMemory::shared().readable(path, member, *now)) {
        return !*readable;
    }
    return isUnreadableSettingsFile<Xml>(path, member);
}

// A settings file: a file there that the programs could not read is kept
// beside the new one as "<name>.unreadable" (the newest only), so the
// defaults written over it lose nothing of the user's; a failure shows
// "CanNotWriteToThisFolder".
template <typename Xml, typename Record>
AppError saveSettingsRecord(const std::string& path, const Record& profile,
                            const std::string& appendName) {
    // Looked at once: the file found tells both whether it is kept and
    // which permissions the new file keeps.
    const std::optional<SettingsFileMemory::Identity> now = SettingsFileMemory::Identity::of(path);
    if (settingsFileUnreadable<Xml>(path, appendName, now) && !keepAsUnreadable(path)) {
        reportWriteFailure(OnWriteFailure::ShowMessage);
        return AppError::FileNotExist;
    }
    // What stands there next is another file: the next save reads it again
    // unless a load has read it first.
    SettingsFileMemory::shared().forget(path, appendName);
    return saveRecord<Xml>(path, profile, appendName, OnWriteFailure::ShowMessage, now);
}

// Adds or replaces the member `appendName` of the archive at `path` (made
// when missing); the other members keep their bytes and signs.
template <typename Writer, typename Record>
AppError appendRecord(const std::string& path, const Record& profile,
                      const std::string& appendName) {
    const std::optional<std::string> document = Writer::construct(profile);
    if (!document) {
        return AppError::FileNotExist;
    }
    return ZipUtil::append(path, {{appendName, ProfileText::toCRLF(*document)}});
}

}  // namespace kalvero::AppUtil
