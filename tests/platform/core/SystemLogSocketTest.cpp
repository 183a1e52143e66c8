#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/core/SystemLogSocket.h"
#include "platform/core/TempFolder.h"

namespace kalvero::platform {
namespace {

// A log daemon's socket: takes datagrams at `path` while it lives.
class Daemon {
  public:
    explicit Daemon(const std::string& path) : path_(path) {
        fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~Daemon() {
        ::close(fd_);
        ::unlink(path_.c_str());
    }
    bool bound() const { return bound_; }
    // The next datagram, or "" when none is waiting.
    std::string take() const {
        char buffer[2048];
        const ssize_t n = ::recv(fd_, buffer, sizeof(buffer), MSG_DONTWAIT);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }

  private:
    std::string path_;
    int fd_ = -1;
    bool bound_ = false;
};

TEST(SystemLogSocket, LinesReachTheDaemonAsSyslogFormsThem) {
    const TempFolder folder;
    const std::string path = folder.path() + "/log";
    const Daemon daemon(path);
    ASSERT_TRUE(daemon.bound());
    SystemLogSocket log(path);
    log.send("---- READ ROM Stat ~~~~~~~");
    log.send("second");
    const std::string first = daemon.take();
    // Notice of the user facility, a time stamp, the program and its process.
    EXPECT_TRUE(first.starts_with("<13>")) << first;
    EXPECT_TRUE(first.ends_with("[" + std::to_string(::getpid()) + "]: ---- READ ROM Stat ~~~~~~~"))
        << first;
    EXPECT_TRUE(daemon.take().ends_with("]: second"));
}

TEST(SystemLogSocket, NoDaemonDropsLinesAndARestartedOneGetsTheNext) {
    const TempFolder folder;
    const std::string path = folder.path() + "/log";
    SystemLogSocket log(path);
    log.send("nobody listens");  // dropped, no error
    {
        const Daemon daemon(path);
        ASSERT_TRUE(daemon.bound());
        SystemLogSocket connected(path);
        connected.send("one");
        EXPECT_TRUE(daemon.take().ends_with("]: one"));
    }
    // The daemon restarts between two lines: the connection is made afresh.
    SystemLogSocket kept(path);
    {
        const Daemon daemon(path);
        kept.send("before");
        EXPECT_TRUE(daemon.take().ends_with("]: before"));
    }
    const Daemon restarted(path);
    kept.send("after");
    EXPECT_TRUE(restarted.take().ends_with("]: after"));
}

}  // namespace
}  // namespace kalvero::platform
