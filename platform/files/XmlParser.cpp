#include "platform/files/XmlParser.h"

#include <expat.h>

#include <climits>
#include <memory>

namespace kalvero::platform {

namespace {

struct ParseContext {
    XmlParser* parser;
    XmlParserDelegate* delegate;
};

void XMLCALL onStart(void* userData, const XML_Char* name, const XML_Char** /*attributes*/) {
    auto* context = static_cast<ParseContext*>(userData);
    context->delegate->didStartElement(*context->parser, name);
}

void XMLCALL onEnd(void* userData, const XML_Char* name) {
    auto* context = static_cast<ParseContext*>(userData);
    context->delegate->didEndElement(*context->parser, name);
}

void XMLCALL onText(void* userData, const XML_Char* text, int length) {
    auto* context = static_cast<ParseContext*>(userData);
    context->delegate->foundCharacters(*context->parser,
                                       std::string_view(text, static_cast<std::size_t>(length)));
}

struct ExpatDeleter {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

}  // namespace

XmlParser::XmlParser(std::string_view data) : data_(data) {}

bool XmlParser::parse() {
    errorText_.clear();
    if (data_.size() > static_cast<std::size_t>(INT_MAX)) {
        errorText_ = "document too large";
        return false;
    }
    std::unique_ptr<XML_ParserStruct, ExpatDeleter> expat(XML_ParserCreate(nullptr));
    if (!expat) {
        errorText_ = "out of memory";
        return false;
    }
    ParseContext context{this, delegate_};
    XML_SetUserData(expat.get(), &context);
    if (delegate_ != nullptr) {
        XML_SetElementHandler(expat.get(), onStart, onEnd);
        XML_SetCharacterDataHandler(expat.get(), onText);
        delegate_->parserDidStartDocument(*this);
    }
    if (XML_Parse(expat.get(), data_.data(), static_cast<int>(data_.size()), 1) != XML_STATUS_OK) {
        errorText_ = std::string(XML_ErrorString(XML_GetErrorCode(expat.get()))) + " at line " +
                     std::to_string(XML_GetCurrentLineNumber(expat.get()));
        return false;
    }
    if (delegate_ != nullptr) {
        delegate_->parserDidEndDocument(*this);
    }
    return true;
}

}  // namespace kalvero::platform
