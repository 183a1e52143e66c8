/*
 * Makes a uniquely named folder when constructed and deletes it when destroyed, with path_ as the
 * only mark of ownership: while it is empty there is nothing to delete. Both moves empty the
 * source, so that two objects never delete the same folder.
 */
#include "platform/core/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace kalvero::platform {

namespace {

std::string temporaryBase() {
    const char* base = std::getenv("TMPDIR");
    return (base != nullptr && *base != '\0') ? base : "/tmp";
}

}  // namespace

TempFolder::TempFolder() : TempFolder(temporaryBase()) {}

TempFolder::TempFolder(const std::string& parent) {
    std::string pattern = parent + "/kalvero.XXXXXX";
    // mkdtemp writes the final name over the X's in place, so it needs a writable, NUL-terminated
    // copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) != nullptr) {
        path_ = buffer.data();
    }
}

TempFolder::~TempFolder() {
    remove();
}

TempFolder::TempFolder(TempFolder&& other) noexcept : path_(std::move(other.path_)) {
    other.path_.clear();
}

TempFolder& TempFolder::operator=(TempFolder&& other) noexcept {
    if (this != &other) {
        remove();
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}

void TempFolder::remove() {
    if (!path_.empty()) {
        std::error_code ec;
        // Failures of the file system go to ec instead of being thrown, as this runs in the
        // destructor and in a noexcept move.
        std::filesystem::remove_all(path_, ec);
        path_.clear();
    }
}

}  // namespace kalvero::platform
