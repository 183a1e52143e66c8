#pragma once

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kalvero::test {

// The things a user may hand a program where it expects a plain file.
enum class OddKind { Fifo, Socket, CharacterDevice, Folder, Unreadable, Oversized };

inline const std::vector<OddKind>& allOddKinds() {
    static const std::vector<OddKind> kinds = {
        OddKind::Fifo,   OddKind::Socket,     OddKind::CharacterDevice,
        OddKind::Folder, OddKind::Unreadable, OddKind::Oversized};
    return kinds;
}

inline std::string nameOf(OddKind kind) {
    switch (kind) {
        case OddKind::Fifo:
            return "named pipe";
        case OddKind::Socket:
            return "socket";
        case OddKind::CharacterDevice:
            return "character device";
        case OddKind::Folder:
            return "folder";
        case OddKind::Unreadable:
            return "unreadable file";
        case OddKind::Oversized:
            return "oversized file";
    }
    return "?";
}

// Puts one odd thing at `path` while it lives, and removes it afterwards:
// a named pipe nobody writes to, a listening socket, a link to /dev/zero (a
// device that never ends), a folder, a file of mode 000, or a sparse file of
// `oversize` bytes. A process running as root reads past permission bits, so
// for the unreadable file the calling thread (where the programs read the
// files their dialogs choose) gives up that power until the end.
class OddFile {
  public:
    OddFile(OddKind kind, std::string path, std::uint64_t oversize = 0) : path_(std::move(path)) {
        std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
        switch (kind) {
            case OddKind::Fifo:
                check(::mkfifo(path_.c_str(), 0600) == 0, "mkfifo");
                break;
            case OddKind::Socket:
                makeSocket();
                break;
            case OddKind::CharacterDevice:
                std::filesystem::create_symlink("/dev/zero", path_);
                break;
            case OddKind::Folder:
                std::filesystem::create_directory(path_);
                break;
            case OddKind::Unreadable:
                std::ofstream(path_, std::ios::binary) << "unreadable";
                check(::chmod(path_.c_str(), 0) == 0, "chmod");
                dropReadOverride();
                break;
            case OddKind::Oversized:
                std::ofstream(path_, std::ios::binary) << "x";
                std::filesystem::resize_file(path_, oversize);
                break;
        }
    }
    ~OddFile() {
        if (droppedCapabilities_ != 0) {
            setEffective(effective() | droppedCapabilities_);
        }
        if (socket_ >= 0) {
            ::close(socket_);
        }
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    OddFile(const OddFile&) = delete;
    OddFile& operator=(const OddFile&) = delete;

    const std::string& path() const { return path_; }

  private:
    static constexpr std::uint32_t kReadOverride =
        (1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH);

    static void check(bool ok, const char* what) {
        if (!ok) {
            throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
        }
    }
    void makeSocket() {
        socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        check(path_.size() < sizeof address.sun_path, "socket path length");
        std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
        check(::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0, "bind");
        check(::listen(socket_, 1) == 0, "listen");
    }
    static std::uint32_t effective() {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        ::syscall(SYS_capget, &header, data);
        return data[0].effective;
    }
    static void setEffective(std::uint32_t low) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        ::syscall(SYS_capget, &header, data);
        data[0].effective = low;
        check(::syscall(SYS_capset, &header, data) == 0, "capset");
    }
    void dropReadOverride() {
        droppedCapabilities_ = effective() & kReadOverride;
        if (droppedCapabilities_ != 0) {
            setEffective(effective() & ~kReadOverride);
        }
    }

    std::string path_;
    int socket_ = -1;
    std::uint32_t droppedCapabilities_ = 0;
};

}  // namespace kalvero::test
