#include "platform/files/XmlParser.h"

#include <expat.h>

#include <sys/random.h>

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
using Expat = std::unique_ptr<XML_ParserStruct, ExpatDeleter>;

// The salt of expat's name hash tables, drawn once per thread: a salt per
// document would cost a system call, and two environment lookups in expat,
// on every small settings file read. A salt the document's author cannot
// know is what keeps its names from colliding on purpose; 0 (none drawn)
// leaves expat to draw its own.
unsigned long threadHashSalt() {
    thread_local const unsigned long salt = [] {
        unsigned long value = 0;
        if (::getrandom(&value, sizeof(value), 0) != static_cast<ssize_t>(sizeof(value))) {
            value = 0;
        }
        return value;
    }();
    return salt;
}

// This thread's expat parser, made once and reset for each document; a
// document read while another is being read on this thread (from one of
// its handlers) gets a parser of its own.
class ThreadParser {
  public:
    ThreadParser() {
        if (!inUse_ && idle_ && XML_ParserReset(idle_.get(), nullptr) == XML_TRUE) {
            parser_ = idle_.get();
            inUse_ = true;
            borrowed_ = true;
        } else {
            own_ = Expat(XML_ParserCreate(nullptr));
            parser_ = own_.get();
        }
        if (parser_ != nullptr && threadHashSalt() != 0) {
            XML_SetHashSalt(parser_, threadHashSalt());
        }
    }
    ~ThreadParser() {
        if (borrowed_) {
            inUse_ = false;
        } else if (!idle_) {
            idle_ = std::move(own_);
        }
    }
    ThreadParser(const ThreadParser&) = delete;
    ThreadParser& operator=(const ThreadParser&) = delete;

    XML_Parser get() const { return parser_; }

  private:
    static thread_local Expat idle_;
    static thread_local bool inUse_;
    Expat own_;
    XML_Parser parser_ = nullptr;
    bool borrowed_ = false;
};

thread_local Expat ThreadParser::idle_;
thread_local bool ThreadParser::inUse_ = false;

}  // namespace

XmlParser::XmlParser(std::string_view data) : data_(data) {}

bool XmlParser::parse() {
    errorText_.clear();
    if (data_.size() > static_cast<std::size_t>(INT_MAX)) {
        errorText_ = "document too large";
        return false;
    }
    const ThreadParser expat;
    if (expat.get() == nullptr) {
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
