/*
 * Writes lines to the standard output under one process-wide lock, and passes system log lines to
 * the shared socket.
 */
#include "platform/core/LogSink.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/core/SystemLogSocket.h"

namespace kalvero::platform {
namespace {
std::mutex& outputMutex() {
    static std::mutex mutex;
    return mutex;
}
}  // namespace

void LogSink::standardOutput(std::string_view line) {
    // Held until after the flush, so text and newline of two callers cannot mix.
    std::lock_guard lock(outputMutex());
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void LogSink::systemLog(std::string_view line) {
    SystemLogSocket::shared().send(line);
}

}  // namespace kalvero::platform
