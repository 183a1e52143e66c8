#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kalvero::platform {

// One element of an XML document being written: text only, or a group of
// child elements; no attributes. document() gives the pretty-printed document
// with LF line ends.
class XmlElement {
  public:
    explicit XmlElement(std::string name, std::string text = {});

    // Adds a child holding text and returns this element, for chaining.
    XmlElement& add(std::string name, std::string text);
    // Adds an empty child and returns it, for adding its own children.
    XmlElement& addGroup(std::string name);

    // The declaration (version "1.0", encoding "utf-8") and this element as
    // root, one element per line, children indented by four spaces.
    std::string document() const;

  private:
    void write(std::string& out, int depth) const;

    std::string name_;
    std::string text_;
    std::vector<std::unique_ptr<XmlElement>> children_;
};

}  // namespace kalvero::platform
