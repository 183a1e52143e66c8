#pragma once

#include <string>
#include <string_view>

#include "platform/files/XmlParserDelegate.h"

namespace kalvero::platform {

// An event-driven XML reader (expat) over a document held in memory.
// Attributes are not reported; the documents of the suite carry none.
class XmlParser {
  public:
    // The parser reads `data` where it lies: it must outlive parse().
    explicit XmlParser(std::string_view data);

    // The delegate is not owned and must outlive parse().
    void setDelegate(XmlParserDelegate* delegate) { delegate_ = delegate; }

    // Reads the document to its end or to its first fault, reporting events
    // to the delegate; true when the document is well-formed.
    bool parse();
    // Why parse() failed, with the line; empty after a success.
    const std::string& errorText() const { return errorText_; }

  private:
    std::string_view data_;
    XmlParserDelegate* delegate_ = nullptr;
    std::string errorText_;
};

}  // namespace kalvero::platform
