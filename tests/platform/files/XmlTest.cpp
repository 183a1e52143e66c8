/*
 * Checks that text written by XmlElement comes back unchanged from XmlParser, and that the parser
 * reports events in order and stops at the first fault. A recorder turns the callbacks into short
 * strings, with "<" for a start, "/" for an end and a quote for text, so that whole parses compare
 * as vectors. parseAll joins parser and recorder for one document and returns the recorder.
 * Characters that XML cannot hold and bytes that are not UTF-8 are expected back as replacement
 * characters, and Utf8 is tested for this on its own too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/Utf8.h"
#include "platform/files/XmlElement.h"
#include "platform/files/XmlParser.h"

using kalvero::platform::Utf8;
using kalvero::platform::XmlElement;
using kalvero::platform::XmlParser;
using kalvero::platform::XmlParserDelegate;

namespace {

// Records every event as one line.
class Recorder : public XmlParserDelegate {
  public:
    void parserDidStartDocument(XmlParser&) override { events.push_back("begin"); }
    void didStartElement(XmlParser&, std::string_view name) override {
        events.push_back("<" + std::string(name));
    }
    void didEndElement(XmlParser&, std::string_view name) override {
        events.push_back("/" + std::string(name));
    }
    void foundCharacters(XmlParser&, std::string_view text) override {
        // Each piece stays an event of its own, so tests can see where the parser splits text. The
        // copy keeps the event independent of the parser's buffer.
        events.push_back("'" + std::string(text));
    }
    void parserDidEndDocument(XmlParser&) override { events.push_back("end"); }
    std::vector<std::string> events;
};

// The text pieces reported inside the element `name`, joined.
std::string joinedText(const std::vector<std::string>& events, const std::string& name) {
    std::string text;
    bool inside = false;
    for (const auto& event : events) {
        // Outside, the start event of `name` switches on; inside, its end event switches off. For
        // "<R", "<A", "'1", "/A" and the name "A" the result is "1". Text of nested elements is
        // included, and several elements of the same name are run together.
        inside = inside ? event != "/" + name : event == "<" + name;
        if (inside && event[0] == '\'') {
            text += event.substr(1);
        }
    }
    return text;
}

// Parses `document` into a new recorder; `ok` tells whether it was well-formed.
Recorder parseAll(const std::string& document, bool& ok, std::string* errorText = nullptr) {
    // Declared before the parser, which is given a pointer to it, so it outlives the parser. After
    // a fault it still holds the events reported until then.
    Recorder recorder;
    XmlParser parser(document);
    parser.setDelegate(&recorder);
    ok = parser.parse();
    if (errorText != nullptr) {
        *errorText = parser.errorText();
    }
    return recorder;
}

}  // namespace

TEST(XmlElement, WritesAPrettyDocumentWithEscapedText) {
    XmlElement root("FileIndex");
    // addGroup returns the new child and add returns the element it was called on, so this chain
    // goes two levels down and then puts Name and Sign side by side.
    root.addGroup("List").addGroup("FileIndexEntry").add("Name", "a&b<c>").add("Sign", "0A1B");
    root.addGroup("Empty");
    EXPECT_EQ(root.document(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<FileIndex>\n"
              "    <List>\n"
              "        <FileIndexEntry>\n"
              "            <Name>a&amp;b&lt;c&gt;</Name>\n"
              "            <Sign>0A1B</Sign>\n"
              "        </FileIndexEntry>\n"
              "    </List>\n"
              "    <Empty></Empty>\n"
              "</FileIndex>\n");
}

TEST(XmlElement, TextSurvivesAWriteAndReadUnchanged) {
    // XML readers turn a literal "\r\n" into "\n", so the carriage return survives only if it is
    // written as a character reference.
    const std::string text = "line1\r\nline2\n\ttab & <tag> \xC3\xA9";
    XmlElement root("Root");
    root.add("Text", text);
    bool ok = false;
    const Recorder recorder = parseAll(root.document(), ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(joinedText(recorder.events, "Text"), text);
}

TEST(XmlElement, CharactersXmlCannotHoldReadBackAsReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    std::vector<std::pair<std::string, std::string>> cases;  // written, read back
    // Below 0x20 XML 1.0 allows only tab, line feed and carriage return, which leaves 29 cases.
    // Giving the length 1 keeps the NUL byte for c = 0.
    for (int c = 0; c < 0x20; ++c) {
        if (c != '\t' && c != '\n' && c != '\r') {
            cases.emplace_back(std::string(1, static_cast<char>(c)), replacement);
        }
    }
    cases.emplace_back("\xEF\xBF\xBE", replacement);                              // U+FFFE
    cases.emplace_back("\xEF\xBF\xBF", replacement);                              // U+FFFF
    // A surrogate encoded as three bytes is not valid UTF-8, and each of its bytes is replaced
    // separately.
    cases.emplace_back("\xED\xA0\x80", replacement + replacement + replacement);  // lone high
    cases.emplace_back("\xED\xBF\xBF", replacement + replacement + replacement);  // lone low
    // Their neighbours are kept as they are.
    cases.emplace_back("\x7F\xEF\xBF\xBD\xEF\xBF\xBC\xEE\x80\x80",
                       "\x7F\xEF\xBF\xBD\xEF\xBF\xBC\xEE\x80\x80");
    XmlElement root("Root");
    for (const auto& [written, readBack] : cases) {
        // The letters around each case show that a replacement takes nothing from the text next to
        // it.
        root.add("T", "a" + written + "b");
    }
    bool ok = false;
    const Recorder recorder = parseAll(root.document(), ok);
    ASSERT_TRUE(ok);
    std::vector<std::string> texts;
    bool inside = false;
    // Each start of a T opens a new entry, and the pieces up to its end are joined there.
    // joinedText would merge all the cases into one string.
    for (const auto& event : recorder.events) {
        if (event == "<T") {
            texts.emplace_back();
        }
        inside = event == "<T" || (inside && event != "/T");
        if (inside && event[0] == '\'') {
            texts.back() += event.substr(1);
        }
    }
    ASSERT_EQ(texts.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(texts[i], "a" + cases[i].second + "b") << i;
    }
}

TEST(XmlParser, ReportsEventsInOrderAndTextInPieces) {
    bool ok = false;
    // The entity splits the text into three pieces, and the empty element B still reports both a
    // start and an end.
    const Recorder recorder = parseAll("<?xml version=\"1.0\"?><R><A>x&amp;y</A><B/></R>", ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"begin", "<R", "<A", "'x", "'&", "'y",
                                                         "/A", "<B", "/B", "/R", "end"}));
}

TEST(XmlParser, StopsAtTheFirstFaultKeepingEarlierEvents) {
    bool ok = true;
    std::string errorText;
    // The fault is "</C>" while B is open. The "2" before it is kept, but neither an end of B nor
    // an end of the document is reported.
    const Recorder recorder = parseAll("<R><A>1</A><B>2</C></R>", ok, &errorText);
    EXPECT_FALSE(ok);
    EXPECT_NE(errorText.find("line 1"), std::string::npos);
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"begin", "<R", "<A", "'1", "/A", "<B", "'2"}));
    // In turn: no content, an unclosed root, text without an element, and a second root.
    for (const char* bad : {"", "<R>", "no xml", "<R></R><S></S>"}) {
        parseAll(bad, ok);
        EXPECT_FALSE(ok) << bad;
    }
}

namespace {

// Reads a second document when the first one's element A starts.
class NestingRecorder : public Recorder {
  public:
    void didStartElement(XmlParser& parser, std::string_view name) override {
        Recorder::didStartElement(parser, name);
        if (name == "A") {
            bool ok = false;
            // This parse runs from start to end while the outer one is still inside its callback,
            // so the two must not share state.
            inner = parseAll("<In><X>1</X></In>", ok).events;
            innerOk = ok;
        }
    }
    std::vector<std::string> inner;
    bool innerOk = false;
};

}  // namespace

// A parser is reused from document to document on a thread: a document read
// from another one's handler, or after one that failed half-way, must still
// be read whole and alone.
TEST(XmlParser, DocumentsReadInsideAnotherOrAfterAFaultReadWholeAndApart) {
    const std::string outerDocument = "<R><A>2</A><B>3</B></R>";
    NestingRecorder nesting;
    XmlParser outer(outerDocument);
    outer.setDelegate(&nesting);
    ASSERT_TRUE(outer.parse());
    EXPECT_TRUE(nesting.innerOk);
    EXPECT_EQ(nesting.inner,
              (std::vector<std::string>{"begin", "<In", "<X", "'1", "/X", "/In", "end"}));
    EXPECT_EQ(nesting.events, (std::vector<std::string>{"begin", "<R", "<A", "'2", "/A", "<B",
                                                        "'3", "/B", "/R", "end"}));
    bool ok = true;
    // The input ends with B and R still open. None of this may show up in the next document's
    // events.
    parseAll("<R><A>1</A><B>2", ok);
    EXPECT_FALSE(ok);
    const Recorder after = parseAll("<S>4</S>", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(after.events, (std::vector<std::string>{"begin", "<S", "'4", "/S", "end"}));
}

TEST(Utf8, ChecksAndRepairsText) {
    // Each bad byte gets its own replacement, so the two bytes of a cut three-byte character give
    // two. The "b" after "\xFF" is a separate literal because it would otherwise be read as
    // another hex digit.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80", "\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80"},
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong "/"
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"cut \xE3\x81", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& [text, repaired] : cases) {
        // Text is valid exactly when the repair changes nothing, so one table serves both checks.
        EXPECT_EQ(Utf8::isValid(text), text == repaired) << text;
        EXPECT_EQ(Utf8::repaired(text), repaired) << text;
    }
}

TEST(XmlElement, TextThatIsNoUtf8StillGivesAWellFormedDocument) {
    XmlElement root("Root");
    // The byte 0xFF never occurs in UTF-8. The element after it shows that the fault does not
    // spread.
    root.add("Path", "/home/\xFF/x").add("After", "kept");
    bool ok = false;
    const Recorder recorder = parseAll(root.document(), ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(joinedText(recorder.events, "Path"), "/home/\xEF\xBF\xBD/x");
    EXPECT_EQ(joinedText(recorder.events, "After"), "kept");
}
