#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "CommonSource/XML/FileIndex.h"
#include "CommonSource/XML/XmlRecordReader.h"

namespace kalvero {

// Writes and reads "index.xml": root "FileIndex", one "List" of
// "FileIndexEntry" elements, each with "Name" and "Sign".
class FileIndexXML : public XmlRecordReader {
  public:
    // The document for the [name, sign] pairs in order, with LF line ends.
    static std::string construct(const std::vector<std::array<std::string, 2>>& fileList);

    FileIndex fileIndex;
    bool isParseEntryGroup = false;
    std::optional<FileIndex::FileIndexEntry> entry;

  protected:
    void startElement(std::string_view elementName) override;
    void endElement(std::string_view elementName) override;
    void elementText(const std::string& key, const std::string& text) override;
};

}  // namespace kalvero
