/*
 * Reads single members out of zip archives and builds archives whole, keeping the index in step
 * when members are appended. An append loads the old members and index into memory, merges the new
 * ones by name, generates a fresh index and hands the complete set to the same writer that the
 * folder saves use. Nothing is written until all input has been read and checked. Failures are
 * logged where they are found, and callers get an error code or an empty string.
 */
#include "CommonSource/XML/ZipUtil.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "CommonSource/Utility/Logger.h"
#include "CommonSource/XML/FileIndexXML.h"
#include "CommonSource/XML/ProfileText.h"
#include "platform/files/OutsideFile.h"

namespace kalvero {

namespace {

using Member = platform::ZipArchive::Member;
using Pairs = std::vector<std::array<std::string, 2>>;

constexpr const char* kIndexName = "index.xml";

// Reads at most the size a member may have; every status other than Ok counts as unreadable.
bool readFile(const std::string& path, std::string& bytes) {
    return platform::OutsideFile::read(path, platform::ZipArchive::kMaxMemberSize, bytes) ==
           platform::OutsideFile::Status::Ok;
}

// The old archive's members (without its index) and its index as pairs.
AppError readExisting(const std::string& filePath, std::vector<Member>& members, Pairs& pairs) {
    platform::ZipArchive archive(filePath);
    // A missing archive is a success with empty lists, which lets append create the file on first
    // use.
    if (archive.status() == platform::ZipArchive::Status::NoFile) {
        return AppError::NoError;
    }
    for (const auto& name : archive.names()) {
        std::string bytes;
        if (archive.read(name, false, bytes) != platform::ZipArchive::Status::Ok) {
            KALVERO_LOG_INFO("Error: cannot read " + filePath + ": " + archive.error());
            return AppError::FileRead;
        }
        // The old index is kept out of the members because append adds a newly built one; keeping
        // it would give the archive two.
        if (name != kIndexName) {
            members.push_back({name, std::move(bytes)});
            continue;
        }
        if (bytes.empty()) {
            continue;  // an empty index lists nothing
        }
        FileIndexXML reader;
        if (!reader.parse(bytes)) {
            KALVERO_LOG_INFO("Error: the index of " + filePath + " does not parse");
            return AppError::FileRead;
        }
        for (auto& entry : reader.fileIndex.fileIndexEntry) {
            pairs.push_back({std::move(entry.name), std::move(entry.sign)});
        }
    }
    // An archive that could not be opened may list no names, so the loop alone can pass without an
    // error. Without this check append would replace such a file with one holding only the new
    // members.
    if (archive.status() != platform::ZipArchive::Status::Ok) {
        KALVERO_LOG_INFO("Error: cannot read " + filePath + ": " + archive.error());
        return AppError::FileRead;
    }
    return AppError::NoError;
}

// Replaces the bytes in place, so an existing member keeps its position; a new name goes to the
// end. Names are compared exactly, letter case included.
void putMember(std::vector<Member>& members, const std::string& name, const std::string& bytes) {
    const auto found = std::find_if(members.begin(), members.end(),
                                    [&](const Member& member) { return member.name == name; });
    if (found != members.end()) {
        found->bytes = bytes;
    } else {
        members.push_back({name, bytes});
    }
}

// The same merge for the index, where a pair holds the name first and the sign second.
void putPair(Pairs& pairs, const std::string& name, const std::string& sign) {
    const auto found =
        std::find_if(pairs.begin(), pairs.end(), [&](const auto& pair) { return pair[0] == name; });
    if (found != pairs.end()) {
        (*found)[1] = sign;
    } else {
        pairs.push_back({name, sign});
    }
}

// A path holding a NUL byte would be cut there by the system and name
// another file.
bool refusedPath(const std::string& path) {
    if (path.find('\0') == std::string::npos) {
        return false;
    }
    KALVERO_LOG_INFO("Error: refused a file path holding a NUL byte");
    return true;
}

// Whether the archive's index lists the member `name`; an index that cannot
// be read lists nothing.
bool listedInIndex(platform::ZipArchive& archive, const std::string& name) {
    std::string bytes;
    FileIndexXML reader;
    if (archive.read(kIndexName, false, bytes) != platform::ZipArchive::Status::Ok ||
        !reader.parse(bytes)) {
        return false;
    }
    const auto& entries = reader.fileIndex.fileIndexEntry;
    return std::any_of(entries.begin(), entries.end(),
                       [&](const auto& entry) { return entry.name == name; });
}

}  // namespace

std::string ZipUtil::load(const std::string& filePath, const std::string& targetFileName,
                          bool ignoreCap) {
    platform::ZipArchive archive(filePath);
    return load(archive, filePath, targetFileName, ignoreCap);
}

std::string ZipUtil::load(platform::ZipArchive& archive, const std::string& filePath,
                          const std::string& targetFileName, bool ignoreCap,
                          IfMissing ifMissing) {
    if (!ProfileText::isSafeMemberName(targetFileName)) {
        KALVERO_LOG_INFO("Error: refused member name \"" + targetFileName + "\"");
        return {};
    }
    std::string bytes;
    const auto status = archive.read(targetFileName, ignoreCap, bytes);
    using Status = platform::ZipArchive::Status;
    // A missing archive is never logged here, even when the caller asks for missing members to be
    // logged.
    const bool quiet =
        status == Status::NoFile || (status == Status::NoMember && ifMissing == IfMissing::Quiet);
    if (status != Status::Ok && !quiet) {
        KALVERO_LOG_INFO("Error: cannot read " + filePath + ": " + archive.error());
    }
    // Returned whatever the status was, so the empty result after a failure depends on the read
    // leaving the bytes empty.
    return bytes;
}

bool ZipUtil::contains(const std::string& filePath, const std::string& name) {
    platform::ZipArchive archive(filePath);
    // The index and the member are read through one opening. If the index lists "a.xml" but the
    // archive lacks it, the result is false and a line is logged; if the index does not list it
    // either, the result is false in silence.
    const IfMissing ifMissing =
        listedInIndex(archive, name) ? IfMissing::Logged : IfMissing::Quiet;
    return !load(archive, filePath, name, false, ifMissing).empty();
}

AppError ZipUtil::save(const std::string& srcFolderPath,
                       const std::vector<std::string>& fileNameList,
                       const std::string& destZipFilePath, bool toCRLF) {
    std::vector<Member> members;
    for (const auto& name : fileNameList) {
        std::string bytes;
        // The name is checked before it is joined to the folder, so an unsafe one never reaches
        // the file system.
        if (!ProfileText::isSafeMemberName(name) || !readFile(srcFolderPath + "/" + name, bytes)) {
            KALVERO_LOG_INFO("Error: cannot zip \"" + name + "\" of " + srcFolderPath);
            return AppError::FileWrite;
        }
        members.push_back({name, toCRLF ? ProfileText::toCRLF(bytes) : std::move(bytes)});
    }
    const AppError result = create(destZipFilePath, members);
    // A refused path stays BadParam, while the FileNotExist that create gives for a failed write
    // becomes FileWrite.
    return result == AppError::NoError || result == AppError::BadParam ? result
                                                                       : AppError::FileWrite;
}

AppError ZipUtil::save(const std::string& srcFolderPath, const std::string& destZipFilePath,
                       bool toCRLF) {
    std::vector<std::string> names;
    std::error_code ec;
    // A failed opening or step sets the error code and ends the loop, so the check after it tells
    // a broken listing from the end of the folder.
    for (std::filesystem::directory_iterator it(srcFolderPath, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            names.push_back(it->path().filename().string());
        }
    }
    if (ec) {
        KALVERO_LOG_INFO("Error: cannot list " + srcFolderPath + ": " + ec.message());
        return AppError::FileWrite;
    }
    // Directory order is unspecified; sorting gives the same member order for the same set of
    // names.
    std::sort(names.begin(), names.end());
    return save(srcFolderPath, names, destZipFilePath, toCRLF);
}

AppError ZipUtil::append(const std::string& filePath,
                         const std::map<std::string, std::string>& fileList) {
    // The path is checked here as well as in create, because the old archive is opened from it
    // first.
    if (fileList.empty() || refusedPath(filePath)) {
        return AppError::BadParam;
    }
    for (const auto& [name, bytes] : fileList) {
        // The index name is reserved for the member generated below. The whole map is checked
        // before anything is read, so one bad name rejects the entire call.
        if (!ProfileText::isSafeMemberName(name) || name == kIndexName) {
            KALVERO_LOG_INFO("Error: refused member name \"" + name + "\"");
            return AppError::BadParam;
        }
    }
    std::vector<Member> members;
    Pairs pairs;
    if (const AppError error = readExisting(filePath, members, pairs); error != AppError::NoError) {
        return error;
    }
    // With a.xml and b.xml in the archive and b.xml and c.xml given, the members become a.xml, the
    // new b.xml, c.xml and then the index. Signs are computed only for the given files; a.xml
    // keeps the index entry it had, if any.
    for (const auto& [name, bytes] : fileList) {
        putPair(pairs, name, ProfileText::signOf(bytes));
        putMember(members, name, bytes);
    }
    members.push_back({kIndexName, ProfileText::toCRLF(FileIndexXML::construct(pairs))});
    return create(filePath, members);
}

AppError ZipUtil::create(const std::string& destZipFilePath, const std::vector<Member>& members,
                         const std::optional<platform::FileIdentity>& replaced) {
    // Folder saves do not check the destination path themselves and rely on this test.
    if (refusedPath(destZipFilePath)) {
        return AppError::BadParam;
    }
    std::string error;
    if (!platform::ZipArchive::write(destZipFilePath, members, error, replaced)) {
        KALVERO_LOG_INFO("Error: cannot write " + destZipFilePath + ": " + error);
        return AppError::FileNotExist;
    }
    return AppError::NoError;
}

}  // namespace kalvero
