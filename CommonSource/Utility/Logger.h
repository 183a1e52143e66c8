#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kalvero {

// Trace and error lines on the standard output. With a message:
//   <file>(:<line>) - <function> : <message>
// without one:
//   [File:<file>][Line:<line>][Function:<function>]
// where <file> is the text after the caller's last "/". Debug lines are dropped.
class Logger {
  public:
    static void info(std::optional<std::string_view> message, std::string_view file,
                     std::int64_t line, std::string_view function);
    static void debug(std::optional<std::string_view> message, std::string_view file,
                      std::int64_t line, std::string_view function);
    // Lines that belong in the system log rather than the standard output.
    static void system(std::string_view message);
    // The line info() writes, without its line feed.
    static std::string format(std::optional<std::string_view> message, std::string_view file,
                              std::int64_t line, std::string_view function);

  private:
    static void log(std::optional<std::string_view> message, std::string_view file,
                    std::int64_t line, std::string_view function);
};

}  // namespace kalvero

#define KALVERO_LOG_INFO(message) ::kalvero::Logger::info((message), __FILE__, __LINE__, __func__)
#define KALVERO_LOG_TRACE() ::kalvero::Logger::info(std::nullopt, __FILE__, __LINE__, __func__)
#define KALVERO_LOG_DEBUG(message) ::kalvero::Logger::debug((message), __FILE__, __LINE__, __func__)
