#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CommonSource/Utility/AppError.h"
#include "platform/files/ZipArchive.h"

namespace kalvero {

// The archive primitives of the profile files, in process. Every write builds
// the complete new archive and renames it over the old file, so a failure
// leaves the old file as it was; every failure is reported and logged.
class ZipUtil {
  public:
    ZipUtil() = delete;

    // What a read logs when the archive has no member of the name.
    enum class IfMissing {
        Quiet,   // the member may be absent: the caller only looks
        Logged,  // the archive's index lists it, so its absence is damage
    };

    // The bytes of one member, its name matched with or without regard to
    // letter case; empty when the archive or the member is missing, when the
    // name is unsafe, or when the archive is refused (too many members, a
    // member too large) or damaged.
    static std::string load(const std::string& filePath, const std::string& targetFileName,
                            bool ignoreCap);
    // The same from an archive already open, so that several members are
    // read with one opening; `filePath` names it in the log.
    static std::string load(platform::ZipArchive& archive, const std::string& filePath,
                            const std::string& targetFileName, bool ignoreCap,
                            IfMissing ifMissing = IfMissing::Quiet);
    // Whether the member exists and is not empty. A member the archive's
    // index lists that is not there is logged, as a damaged one is.
    static bool contains(const std::string& filePath, const std::string& name);

    // Zips the named files of a folder into a new archive at destZipFilePath
    // (toCRLF turns LF line ends into CR LF first). FileWrite when a file
    // cannot be read, a name is unsafe or the archive cannot be written.
    static AppError save(const std::string& srcFolderPath,
                         const std::vector<std::string>& fileNameList,
                         const std::string& destZipFilePath, bool toCRLF);
    // The same with every file of the folder (one level, in name order).
    static AppError save(const std::string& srcFolderPath, const std::string& destZipFilePath,
                         bool toCRLF);

    // Adds or replaces members (name to bytes) and rewrites the index; the
    // other members keep their bytes and their signs. BadParam for an empty
    // map or an unsafe name, FileRead when the existing archive cannot be
    // read, FileNotExist when the new archive cannot be written.
    static AppError append(const std::string& filePath,
                           const std::map<std::string, std::string>& fileList);

    // Writes a new archive of exactly these members. BadParam for a path
    // holding a NUL byte (as for save and append), FileNotExist on failure.
    // `replaced`: the file the caller just found at the path, as
    // platform::AtomicFile::write takes it.
    static AppError create(const std::string& destZipFilePath,
                           const std::vector<platform::ZipArchive::Member>& members,
                           const std::optional<platform::FileIdentity>& replaced = std::nullopt);
};

}  // namespace kalvero
