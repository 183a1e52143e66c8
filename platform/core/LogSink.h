#pragma once

#include <string_view>

namespace kalvero::platform {

// Where log lines go: the standard output (one whole line per call, from any
// thread) and the system log.
class LogSink {
  public:
    static void standardOutput(std::string_view line);
    static void systemLog(std::string_view line);
};

}  // namespace kalvero::platform
