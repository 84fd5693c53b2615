/*
 * Tests the XML Document parser: the line number each node records, how a malformed text is
 * reported through both an Error and a SyntaxError, and that escape produces text which parses
 * back to the original minus the dropped control characters.
 */
#include <gtest/gtest.h>

#include "platform/xml.h"

using platform::xml::Document;
using platform::xml::SyntaxError;

namespace {

TEST(XmlTest, NodesKnowTheLineTheyStartOn) {
    const auto document =
        Document::parse("<?xml version=\"1.0\"?>\n<a>\n  <b/>\n\n  <c>\t some text \n</c>\n</a>");
    ASSERT_TRUE(document);
    const auto root = document->root();
    EXPECT_EQ(root.line(), 2);
    const auto c = root.findNode("c");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->line(), 5);
    EXPECT_EQ(c->trimmedStringValue(), "some text");
}

TEST(XmlTest, LinesPastSixtyFiveThousandAreKept) {
    std::string text = "<a>";
    text.append(70'000, '\n');
    text += "<b/></a>";
    const auto document = Document::parse(text);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->root().findNode("b")->line(), 70'001);
}

TEST(XmlTest, TellsWhereAndWhyATextIsNotWellFormed) {
    struct Case {
        std::string text;
        long line;
        const char* reason;
    };
    const Case cases[] = {
        {"", 0, "there is no text"},
        {"<a>\n<b>\n</a>", 3, "mismatch"},
        {"just words", 1, "Start tag expected"},
        // The error that stopped the parser, not an earlier one it could go on after.
        {"<a><x:b/>\n<c></a>", 2, "mismatch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        platform::Error error;
        SyntaxError syntax;
        EXPECT_FALSE(Document::parse(c.text, &error, &syntax));
        // Every syntax failure gives the same domain and code with an empty message, and the
        // detail is carried by the SyntaxError.
        EXPECT_EQ(error, (platform::Error{platform::xml::kErrorDomain,
                                          platform::xml::kErrorNotWellFormed, ""}));
        EXPECT_EQ(syntax.line, c.line);
        EXPECT_NE(syntax.message.find(c.reason), std::string::npos) << syntax.message;
    }
}

TEST(XmlTest, EscapesTextSoItReadsBackUnchanged) {
    const std::string text = "Tom & Jerry's \"<run>\"\ttwo\nlines\x01\x1f";
    const std::string escaped = platform::xml::escape(text);
    // Ampersand, double quote and angle brackets become entities; the apostrophe, tab and newline
    // are kept, and the control characters 0x01 and 0x1f are dropped.
    EXPECT_EQ(escaped, "Tom &amp; Jerry's &quot;&lt;run&gt;&quot;\ttwo\nlines");
    // The escaped text is used both as an attribute value and as element text, and the whole must
    // parse.
    const auto document = Document::parse("<a b=\"" + escaped + "\">" + escaped + "</a>");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->root().stringValue(), "Tom & Jerry's \"<run>\"\ttwo\nlines");
}

}  // namespace
