#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommonSource/XML/XmlRecordReader.h"
#include "platform/files/ZipArchive.h"

// Helpers of the profile tests: files as bytes, and archives written member by member.
namespace kalvero::test {

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// An archive of exactly these members, whatever their content.
inline void writeArchive(const std::string& path,
                         const std::vector<platform::ZipArchive::Member>& members) {
    std::string error;
    if (!platform::ZipArchive::write(path, members, error)) {
        throw std::runtime_error(error);
    }
}

inline std::string member(const std::string& archivePath, const std::string& name) {
    platform::ZipArchive archive(archivePath);
    std::string bytes;
    archive.read(name, false, bytes);
    return bytes;
}

// An index listing the [name, sign] pairs, written by hand as another program might.
inline std::string indexOf(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<FileIndex><List>";
    for (const auto& [name, sign] : entries) {
        text +=
            "<FileIndexEntry><Name>" + name + "</Name><Sign>" + sign + "</Sign></FileIndexEntry>";
    }
    return text + "</List></FileIndex>\r\n";
}

// Runs a reader over a document and returns it.
template <typename Reader>
Reader parsed(const std::string& document) {
    Reader reader;
    reader.parse(document);
    return reader;
}

}  // namespace kalvero::test
