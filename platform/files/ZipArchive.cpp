#include "platform/files/ZipArchive.h"

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "platform/files/AtomicFile.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/OutsideFile.h"
#include "platform/files/ZipWriter.h"

namespace kalvero::platform {

namespace {

// An archive of up to this size (every settings file, most profiles) is read
// whole in one call and libzip reads it from memory; a larger one is read
// through its descriptor, so that one member of it costs no more than that
// member and the archive's directory.
constexpr std::uint64_t kReadWholeSize = 64U * 1024U;

std::string libzipError(zip_error_t* error) {
    return zip_error_strerror(error);
}

// Fills `data`, sized as the directory states, from the open member; what was
// wrong when the stated size is not the whole of the data or the data is
// damaged (the CRC is checked as the end is reached). libzip itself reports no
// error for a member that ends early or goes on past its stated size.
std::optional<std::string> readWhole(zip_file_t* file, std::string& data) {
    const auto stated = static_cast<zip_int64_t>(data.size());
    const zip_int64_t got = zip_fread(file, data.data(), data.size());
    char extra = 0;
    const zip_int64_t beyond = got == stated ? zip_fread(file, &extra, 1) : 0;
    if (got < 0 || beyond < 0) {
        return libzipError(zip_file_get_error(file));
    }
    if (got < stated) {
        return "holds less than its stated size";
    }
    if (beyond > 0) {
        return "holds more than its stated size";
    }
    return std::nullopt;
}

std::string archiveError(zip_t* archive) {
    return zip_error_strerror(zip_get_error(archive));
}

// libzip's source reading the open descriptor; none with the reason in
// `error` when there is none.
zip_source_t* descriptorSource(OutsideFile& file, const std::string& path, zip_error_t* zipError,
                               std::string& error) {
    // libzip reads the descriptor that was checked, never the path again.
    FileDescriptor fd = file.release();
    FILE* stream = ::fdopen(fd.get(), "rb");
    if (stream == nullptr) {
        error = path + ": " + std::strerror(errno);
        return nullptr;
    }
    fd.release();
    zip_source_t* source = zip_source_filep_create(stream, 0, -1, zipError);
    if (source == nullptr) {
        std::fclose(stream);
        error = path + ": " + libzipError(zipError);
    }
    return source;
}

}  // namespace

struct ZipArchive::Handle {
    std::string bytes;  // the archive read whole, when it was
    zip_t* archive = nullptr;
    ~Handle() {
        if (archive != nullptr) {
            zip_discard(archive);
        }
    }
};

ZipArchive::ZipArchive(const std::string& path) : handle_(std::make_unique<Handle>()) {
    OutsideFile file(path, kMaxArchiveSize);
    identity_ = file.identity();
    const bool whole = file.status() == OutsideFile::Status::Ok && file.size() <= kReadWholeSize;
    if (whole) {
        file.readAll(handle_->bytes);
    }
    if (file.status() != OutsideFile::Status::Ok) {
        status_ =
            file.status() == OutsideFile::Status::Missing ? Status::NoFile : Status::NotAccessible;
        error_ = file.error();
        return;
    }
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* source =
        whole ? zip_source_buffer_create(handle_->bytes.data(), handle_->bytes.size(), 0, &zipError)
              : descriptorSource(file, path, &zipError, error_);
    if (source == nullptr) {
        status_ = Status::NotAccessible;
        if (error_.empty()) {
            error_ = path + ": " + libzipError(&zipError);
        }
        zip_error_fini(&zipError);
        return;
    }
    handle_->archive = zip_open_from_source(source, ZIP_RDONLY, &zipError);
    if (handle_->archive == nullptr) {
        zip_source_free(source);
        status_ = Status::NotArchive;
        error_ = path + ": " + libzipError(&zipError);
        zip_error_fini(&zipError);
        return;
    }
    zip_error_fini(&zipError);
    if (static_cast<std::uint64_t>(zip_get_num_entries(handle_->archive, 0)) > kMaxMembers) {
        status_ = Status::TooManyMembers;
        error_ = path + ": more than " + std::to_string(kMaxMembers) + " members";
    }
}

ZipArchive::~ZipArchive() = default;

std::vector<std::string> ZipArchive::names() const {
    std::vector<std::string> result;
    if (status_ != Status::Ok) {
        return result;
    }
    const zip_int64_t count = zip_get_num_entries(handle_->archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        if (const char* name = zip_get_name(handle_->archive, static_cast<zip_uint64_t>(i), 0)) {
            result.emplace_back(name);
        }
    }
    return result;
}

std::optional<std::string> ZipArchive::locate(std::string_view name, bool ignoreCase) const {
    if (status_ != Status::Ok) {
        return std::nullopt;
    }
    const std::string key(name);
    const zip_int64_t index =
        zip_name_locate(handle_->archive, key.c_str(), ignoreCase ? ZIP_FL_NOCASE : 0);
    if (index < 0) {
        return std::nullopt;
    }
    return std::string(zip_get_name(handle_->archive, static_cast<zip_uint64_t>(index), 0));
}

ZipArchive::Status ZipArchive::read(std::string_view name, bool ignoreCase, std::string& bytes) {
    bytes.clear();
    if (status_ != Status::Ok) {
        return status_;
    }
    const std::string key(name);
    const zip_int64_t index =
        zip_name_locate(handle_->archive, key.c_str(), ignoreCase ? ZIP_FL_NOCASE : 0);
    if (index < 0) {
        error_ = key + ": no such member";
        return Status::NoMember;
    }
    zip_stat_t stat;
    if (zip_stat_index(handle_->archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
        (stat.valid & ZIP_STAT_SIZE) == 0) {
        error_ = key + ": " + archiveError(handle_->archive);
        return Status::ReadFailed;
    }
    if (stat.size > kMaxMemberSize) {
        error_ = key + ": member larger than " + std::to_string(kMaxMemberSize) + " bytes";
        return Status::MemberTooLarge;
    }
    zip_file_t* file = zip_fopen_index(handle_->archive, static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) {
        error_ = key + ": " + archiveError(handle_->archive);
        return Status::ReadFailed;
    }
    std::string data(stat.size, '\0');
    const std::optional<std::string> wrong = readWhole(file, data);
    zip_fclose(file);
    if (wrong) {
        error_ = key + ": " + *wrong;
        return Status::ReadFailed;
    }
    bytes = std::move(data);
    return Status::Ok;
}

bool ZipArchive::write(const std::string& path, const std::vector<Member>& members,
                       std::string& error, const std::optional<FileIdentity>& replaced) {
    if (members.empty()) {
        error = "an archive needs at least one member";
        return false;
    }
    // The whole archive is built in memory, so that nothing reaches the disk
    // until it is complete.
    std::string archive;
    if (!ZipWriter::build(members, archive, error)) {
        return false;
    }
    return AtomicFile::write(path, archive, error, replaced);
}

}  // namespace kalvero::platform
