#include "CommonSource/Device/DummyMemMap.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/LogSink.h"

namespace kalvero {
namespace {

bool isValidUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t extra = lead < 0x80           ? 0
                                  : (lead >> 5) == 0x6  ? 1
                                  : (lead >> 4) == 0xE  ? 2
                                  : (lead >> 3) == 0x1E ? 3
                                                        : 4;
        if (extra == 4 || (extra > 0 && i + extra >= text.size())) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += extra + 1;
    }
    return true;
}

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

bool hexByte(const std::string& field, std::uint8_t& value) {
    if (field.empty() || field.size() > 2) {
        return false;
    }
    unsigned v = 0;
    for (const char c : field) {
        const int digit = (c >= '0' && c <= '9')   ? c - '0'
                          : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                          : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                   : -1;
        if (digit < 0) {
            return false;
        }
        v = v * 16 + static_cast<unsigned>(digit);
    }
    value = static_cast<std::uint8_t>(v);
    return true;
}

}  // namespace

void DummyMemMap::loadRomFile() {
    std::ifstream in(memFilePath, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    const std::string text = content.str();
    if (!in.is_open() || !isValidUtf8(text)) {
        const std::string reason = !in.is_open() ? std::strerror(errno) : "not UTF-8 text";
        platform::LogSink::standardOutput("ファイルの読み込みエラー: " + reason);
        return;
    }
    std::vector<std::vector<std::uint8_t>> records;
    for (const std::string& line :
         split(text, [](char c) { return c == '\n' || c == '\r' || c == '\v' || c == '\f'; })) {
        const std::vector<std::string> fields = split(line, [](char c) { return c == ','; });
        if (fields.size() < 34) {
            continue;
        }
        std::vector<std::uint8_t> record;
        for (std::size_t i = 2; i <= 33; ++i) {
            std::uint8_t value = 0;
            if (hexByte(fields[i], value)) {
                record.push_back(value);
            }
        }
        records.push_back(std::move(record));
    }
    memRecords = std::move(records);
}

}  // namespace kalvero
