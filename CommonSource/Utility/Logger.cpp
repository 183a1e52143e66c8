/*
 * Composes log lines and passes them to the platform's sink. Informational lines run from info()
 * through log() and format() to the standard output, while system() hands its text over
 * unformatted.
 */
#include "CommonSource/Utility/Logger.h"

#include "platform/core/LogSink.h"

namespace kalvero {

std::string Logger::format(std::optional<std::string_view> message, std::string_view file,
                           std::int64_t line, std::string_view function) {
    const std::size_t slash = file.rfind('/');
    // Without a slash the whole text is the name; only "/" separates, so backslashes stay in it.
    const std::string_view name = slash == std::string_view::npos ? file : file.substr(slash + 1);
    const std::string number = std::to_string(line);
    std::string text;
    // Tests for presence, not length: an empty message still gives "Main.cpp(:12) - run : ".
    if (message) {
        text.append(name).append("(:").append(number).append(") - ");
        text.append(function).append(" : ").append(*message);
    } else {
        text.append("[File:").append(name).append("][Line:").append(number);
        text.append("][Function:").append(function).append("]");
    }
    return text;
}

void Logger::info(std::optional<std::string_view> message, std::string_view file, std::int64_t line,
                  std::string_view function) {
    log(message, file, line, function);
}

// The arguments are still evaluated at the call, although nothing is written.
void Logger::debug(std::optional<std::string_view>, std::string_view, std::int64_t,
                   std::string_view) {}

void Logger::system(std::string_view message) {
    platform::LogSink::systemLog(message);
}

void Logger::log(std::optional<std::string_view> message, std::string_view file, std::int64_t line,
                 std::string_view function) {
    platform::LogSink::standardOutput(format(message, file, line, function));
}

}  // namespace kalvero
