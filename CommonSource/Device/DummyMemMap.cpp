/*
 * Reads a text dump into byte records. The whole file is loaded and checked as UTF-8, then split
 * into lines and each line into fields; the finished list replaces the old one in a single step at
 * the end.
 */
#include "CommonSource/Device/DummyMemMap.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "CommonSource/XML/ProfileText.h"
#include "platform/core/LogSink.h"
#include "platform/files/Utf8.h"

namespace kalvero {
namespace {

// Empty parts are kept, so "a,,b" gives three fields and later ones keep their index; empty text
// gives one empty part.
std::vector<std::string> split(const std::string& text, auto isSeparator) {
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (isSeparator(c)) {
            parts.emplace_back();
        } else {
            parts.back().push_back(c);
        }
    }
    return parts;
}

}  // namespace

void DummyMemMap::loadRomFile() {
    std::ifstream in(memFilePath, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    const std::string text = content.str();
    if (!in.is_open() || !platform::Utf8::isValid(text)) {
        const std::string reason = !in.is_open() ? std::strerror(errno) : "not UTF-8 text";
        platform::LogSink::standardOutput("ファイルの読み込みエラー: " + reason);
        return;
    }
    std::vector<std::vector<std::uint8_t>> records;
    for (const std::string& line :
         split(text, [](char c) { return c == '\n' || c == '\r' || c == '\v' || c == '\f'; })) {
        const std::vector<std::string> fields = split(line, [](char c) { return c == ','; });
        // Field 33 is the last one read, hence 34. This also skips the empty line that split()
        // makes between the two characters of a CR LF ending.
        if (fields.size() < 34) {
            continue;
        }
        std::vector<std::uint8_t> record;
        for (std::size_t i = 2; i <= 33; ++i) {
            const auto value = ProfileText::parseHex(fields[i]);
            if (value && *value <= 0xFF) {
                record.push_back(static_cast<std::uint8_t>(*value));
            }
        }
        records.push_back(std::move(record));
    }
    memRecords = std::move(records);
}

}  // namespace kalvero
