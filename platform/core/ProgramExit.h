#pragma once

#include <functional>

namespace kalvero::platform {

// How an agreed quit ends the process: inside the call, as the window's quit
// path relies on. Tests running the window in their own process replace the
// hook and see the status instead.
class ProgramExit {
  public:
    using Hook = std::function<void(int status)>;

    ProgramExit() = delete;

    // Ends the process with `status` (flushing the standard streams first),
    // or calls the hook a test installed.
    static void exit(int status);
    // Installs a hook in place of ending the process; an empty one restores
    // the real end.
    static void setHookForTesting(Hook hook);
};

}  // namespace kalvero::platform
