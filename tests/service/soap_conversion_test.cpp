/*
 * Pins how Soap turns text into typed SoapValues: convert() works by a declared type name,
 * deserialize() by a node's xsi:type or its children. It also covers the node lookup helpers, the
 * XML reader's handling of whitespace, malformed input and external entities, and the MD5 text
 * format.
 */
#include <gtest/gtest.h>

#include "platform/xml.h"
#include "service/soap.h"

namespace {

struct ConvertCase {
    const char* text;
    const char* type;
    SoapValue expected;
    friend void PrintTo(const ConvertCase& c, std::ostream* os) {
        *os << c.text << " as " << c.type;
    }
};

class ConvertTest : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertTest, GivesTheTypedValue) {
    const auto& param = GetParam();
    EXPECT_EQ(Soap::convert(param.text, param.type), param.expected)
        << param.text << " as " << param.type;
}

// BOOL accepts "true" and "True" but not "1" or text with a leading space. Integers read a leading
// number and ignore what follows, so "  -7 apples" gives -7. Out-of-range values clamp to the
// 32-bit limits, and "long" also yields a 32-bit value. Text that is not a number gives 0 or 0.0.
// A decimal keeps its digits, trailing zeros included, and is NaN for non-numbers. Bytes that are
// not base64 give an empty value, and any unlisted type returns the text as is.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertTest,
    ::testing::Values(
        ConvertCase{"true", "BOOL", true}, ConvertCase{"True", "BOOL", true},
        ConvertCase{"1", "BOOL", false}, ConvertCase{"false", "bool", false},
        ConvertCase{" true", "BOOL", false}, ConvertCase{"42", "int", std::int32_t(42)},
        ConvertCase{"  -7 apples", "int", std::int32_t(-7)},
        ConvertCase{"99999999999", "int", std::int32_t(2147483647)},
        ConvertCase{"-99999999999", "long", std::int32_t(-2147483647 - 1)},
        ConvertCase{"abc", "int", std::int32_t(0)}, ConvertCase{"2.5e3", "double", 2500.0},
        ConvertCase{"+0.125", "double", 0.125}, ConvertCase{"x", "double", 0.0},
        ConvertCase{"1.5", "float", 1.5f},
        ConvertCase{"12.340kg", "NSDecimalNumber*", SoapDecimal{"12.340"}},
        ConvertCase{"none", "NSDecimalNumber*", SoapDecimal{"NaN"}},
        ConvertCase{"cWR4", "NSData*", SoapBytes{'q', 'd', 'x'}},
        ConvertCase{"not base64!", "NSData*", SoapValue()}, ConvertCase{"a<b", "NSString*", "a<b"},
        ConvertCase{"text", "NSString", "text"}, ConvertCase{"text", "SomethingElse", "text"}));

// Records a failed parse as a non-fatal failure naming the text and returns the null result
// unchanged.
std::shared_ptr<platform::xml::Document> parse(const std::string& text) {
    auto document = platform::xml::Document::parse(text);
    EXPECT_NE(document, nullptr) << text;
    return document;
}

struct DeserializeCase {
    const char* xml;
    SoapValue expected;
    friend void PrintTo(const DeserializeCase& c, std::ostream* os) { *os << c.xml; }
};

class DeserializeTest : public ::testing::TestWithParam<DeserializeCase> {};

// xsi:type decides the result. Without it, a node with element children becomes a dictionary and
// any other node becomes its text.
TEST_P(DeserializeTest, FollowsTheNodeType) {
    const auto document = parse(GetParam().xml);
    EXPECT_EQ(Soap::deserialize(document->root()), GetParam().expected) << GetParam().xml;
}

#define XSI "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
// Sized types wrap instead of clamping. 4294967297 as unsignedLong is 2^32 + 1 and gives 1; 70000
// as short is 65536 + 4464 and gives 4464. xsd:decimal gives a float, boolean reads "0" as false,
// unknown types give the text, and entities are decoded. In the last case the repeated key a keeps
// the later value "3", nested elements become nested dictionaries and an empty element gives "".
INSTANTIATE_TEST_SUITE_P(
    Cases, DeserializeTest,
    ::testing::Values(
        DeserializeCase{"<v " XSI "xsi:type=\"xsd:int\">12</v>", std::int32_t(12)},
        DeserializeCase{"<v " XSI "xsi:type=\"xsd:unsignedLong\">4294967297</v>", std::int32_t(1)},
        DeserializeCase{"<v " XSI "xsi:type=\"xsd:short\">70000</v>", std::int16_t(4464)},
        DeserializeCase{"<v " XSI "xsi:type=\"xsd:decimal\">2.5</v>", 2.5f},
        DeserializeCase{"<v " XSI "xsi:type=\"xsd:double\">2.5</v>", 2.5},
        DeserializeCase{"<v " XSI "xsi:type=\"xsd:boolean\">true</v>", true},
        DeserializeCase{"<v " XSI "xsi:type=\"xsd:boolean\">0</v>", false},
        DeserializeCase{"<v " XSI "xsi:type=\"xsd:base64Binary\">cWR4</v>",
                        SoapBytes{'q', 'd', 'x'}},
        DeserializeCase{"<v " XSI "xsi:type=\"xsd:string\">a &amp; b</v>", "a & b"},
        DeserializeCase{"<v " XSI "xsi:type=\"tns:Unknown\">plain</v>", "plain"},
        DeserializeCase{"<v>just text</v>", "just text"}, DeserializeCase{"<v/>", ""},
        DeserializeCase{"<v><a>1</a><b><c>2</c><d/></b><a>3</a></v>",
                        SoapDictionary{{"a", "3"}, {"b", SoapDictionary{{"c", "2"}, {"d", ""}}}}}));

// getNodeValue prefers an attribute over an element of the same name, and a direct child over a
// deeper element even when the deeper one comes first in the document. A missing name gives
// nullopt. findNodes takes XPath, and text that is not XPath gives an empty list instead of
// failing.
TEST(NodeLookupTest, DirectChildrenWinOverDeeperOnesAndAttributesOverElements) {
    const auto document = parse(
        "<r id=\"attr\"><x><id>deep</id><name>first "
        "deep</name></x><name>direct</name><id>child</id></r>");
    const auto root = document->root();
    EXPECT_EQ(Soap::getNodeValue(root, "name"), "direct");
    EXPECT_EQ(Soap::getNodeValue(root, "id"), "attr");
    EXPECT_EQ(Soap::getNodeValue(*Soap::getNode(root, "x"), "name"), "first deep");
    EXPECT_EQ(Soap::getNodeValue(root, "missing"), std::nullopt);
    ASSERT_EQ(Soap::findNodes(root, "//name").size(), 2u);
    EXPECT_EQ(Soap::findNode(root, "/r/x/id")->stringValue(), "deep");
    EXPECT_TRUE(Soap::findNodes(root, "][ not xpath").empty());
}

// Whitespace between elements stays as text children, so the root has three: text, a, text. An
// index past the end gives no value.
TEST(XmlReaderTest, KeepsWhitespaceBetweenElementsAsChildren) {
    const auto document = parse("<r>\n  <a>1</a>\n</r>");
    const auto root = document->root();
    ASSERT_EQ(root.childCount(), 3u);
    EXPECT_EQ(root.childAt(0)->kind(), platform::xml::NodeKind::Text);
    EXPECT_EQ(root.childAt(1)->name(), "a");
    EXPECT_FALSE(root.childAt(3).has_value());
}

TEST(XmlReaderTest, RefusesEmptyAndMalformedTextWithTheReaderError) {
    // Each input either lacks a root element or is not well formed. The reader returns null and
    // sets domain CXMLErrorDomain, code 1, with an empty description.
    for (const char* text : {"", "<a>", "plain words", "<a></b>", "<?xml version=\"1.0\"?>"}) {
        platform::Error error;
        EXPECT_EQ(platform::xml::Document::parse(text, &error), nullptr) << text;
        EXPECT_EQ(error, (platform::Error{"CXMLErrorDomain", 1, ""})) << text;
    }
}

// The entity names a local file; the document must still parse, and that file's contents must not
// appear in its text.
TEST(XmlReaderTest, DoesNotFetchOrExpandExternalEntities) {
    const auto document =
        parse("<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>");
    EXPECT_EQ(document->root().stringValue().find("root:"), std::string::npos);
}

// Uppercase hex of the UTF-8 bytes, so a non-ASCII character is hashed as its multi-byte encoding.
TEST(SoapTextTest, Md5IsUpperCaseHexOfUtf8) {
    EXPECT_EQ(Soap::md5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Soap::md5("ä"), "8419B71C87A225A2C70B50486FBEE545");
}

}  // namespace
