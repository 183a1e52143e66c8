#pragma once

#include <string>

namespace kalvero::platform {

// One program's presence in the user's session, by its bundle identifier
// (BundleIdentifier): its well-known name on the session bus, and a lock on
// the file "<bundle identifier>.lock" in the runtime folder
// ($XDG_RUNTIME_DIR), which also works without a bus. The process holds both
// for as long as the object lives; a crashed program holds neither.
class ProgramInstance {
  public:
    enum class Claim {
        First,           // this process is the program's only instance
        AlreadyRunning,  // another process holds the name or the lock
        Failed,          // neither the bus nor the lock file could be used
    };

    explicit ProgramInstance(std::string bundleIdentifier);
    ~ProgramInstance();
    ProgramInstance(const ProgramInstance&) = delete;
    ProgramInstance& operator=(const ProgramInstance&) = delete;

    // The single-instance check: takes the lock and the name unless another
    // process holds either. Claiming again after First changes nothing.
    Claim claim();

    // Whether any process (this one included) holds the program's name or lock.
    static bool isRunning(const std::string& bundleIdentifier);
    static std::string lockFilePath(const std::string& bundleIdentifier);

  private:
    void release();

    const std::string bundleIdentifier_;
    int lockFd_ = -1;
    bool ownsName_ = false;
};

}  // namespace kalvero::platform
