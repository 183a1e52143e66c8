#include "platform/core/ProgramExit.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace kalvero::platform {

namespace {

ProgramExit::Hook& hook() {
    static ProgramExit::Hook installed;
    return installed;
}

}  // namespace

void ProgramExit::exit(int status) {
    if (hook()) {
        hook()(status);
        return;
    }
    std::fflush(nullptr);
    // Settings and files are written by the quit path before this point; the
    // window objects are not torn down, as on any platform's terminate.
    std::_Exit(status);
}

void ProgramExit::setHookForTesting(Hook installed) {
    hook() = std::move(installed);
}

}  // namespace kalvero::platform
