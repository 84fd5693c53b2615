/*
 * Checks Soap::createEnvelope byte for byte against a fixed prologue, header block and body, and
 * checks that each envelope parses as XML. It covers parameter lists, header dictionaries, a
 * record parameter, and the dictionary and record forms. It also checks how dates are read and
 * written in the device time zone.
 */
#include <gtest/gtest.h>

#include "platform/date_format.h"
#include "platform/test_environment.h"
#include "platform/xml.h"
#include "service/soap.h"
#include "service/vlpub_workout.h"

namespace {

// The namespace passed to createEnvelope becomes the default xmlns, here "urn:ns", so every case
// shares this exact text.
constexpr const char* kPrologue =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns=\"urn:ns\">";

// An empty header block means no soap:Header element at all.
std::string envelopeWithBody(const std::string& headerBlock, const std::string& body) {
    return kPrologue + headerBlock + "<soap:Body>" + body + "</soap:Body></soap:Envelope>";
}

struct EnvelopeCase {
    const char* name;
    std::vector<SoapParameter> parameters;
    std::optional<SoapDictionary> headers;
    std::string expectedHeaderBlock;
    std::string expectedBody;
    friend void PrintTo(const EnvelopeCase& c, std::ostream* os) { *os << c.name; }
};

class EnvelopeTest : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(EnvelopeTest, IsWrittenExactlyAndReadsBackAsXml) {
    const auto& param = GetParam();
    const std::string envelope =
        Soap::createEnvelope("Op", "urn:ns", param.parameters, param.headers);
    EXPECT_EQ(envelope, envelopeWithBody(param.expectedHeaderBlock, param.expectedBody));
    EXPECT_NE(platform::xml::Document::parse(envelope), nullptr) << envelope;
}

// Parameters keep their given order and are not sorted; true and false are written as 1 and 0. An
// empty SoapValue becomes a self-closing xsi:nil element. Bytes are base64, so four bytes give
// eight characters with "==" padding. An empty header dictionary writes no header block. In
// headers, SoapNil gives a nil element and a SoapLiteral is copied unescaped. A key starting with
// @ becomes an attribute without the @, and entries keep their given order.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnvelopeTest,
    ::testing::Values(
        EnvelopeCase{"NoParameters", {}, std::nullopt, "", "<Op></Op>"},
        EnvelopeCase{"ParametersInOrder",
                     {{"b", "2"}, {"a", std::int32_t(1)}, {"flag", true}, {"off", false}},
                     std::nullopt,
                     "",
                     "<Op><b>2</b><a>1</a><flag>1</flag><off>0</off></Op>"},
        EnvelopeCase{
            "AmpersandIsEscaped", {{"p", "a&b"}}, std::nullopt, "", "<Op><p>a&amp;b</p></Op>"},
        // A password may hold any character; the peer must read back exactly what was typed.
        EnvelopeCase{"MarkupCharactersAreEscaped",
                     {{"password", "a<b>\"c\"&d"}},
                     std::nullopt,
                     "",
                     "<Op><password>a&lt;b&gt;&quot;c&quot;&amp;d</password></Op>"},
        EnvelopeCase{"EmptyValueIsNil",
                     {{"p", SoapValue()}},
                     std::nullopt,
                     "",
                     "<Op><p xsi:nil=\"true\"/></Op>"},
        EnvelopeCase{"BytesAreBase64",
                     {{"data", SoapBytes{'q', 'd', 'x', '<'}}},
                     std::nullopt,
                     "",
                     "<Op><data>cWR4PA==</data></Op>"},
        EnvelopeCase{"EmptyHeadersGiveNoHeaderBlock", {}, SoapDictionary{}, "", "<Op></Op>"},
        EnvelopeCase{
            "Headers",
            {},
            SoapDictionary{{"Session", SoapNil{}},
                           {"Raw", SoapLiteral{"<Raw a=\"1\"/>"}},
                           {"Auth", SoapDictionary{{"@mustUnderstand", "1"}, {"User", "u&v"}}},
                           {"Plain", std::int32_t(7)}},
            "<soap:Header><Session xsi:nil=\"true\"/><Raw a=\"1\"/><Auth "
            "mustUnderstand=\"1\"><User>u&amp;v</User></Auth>"
            "<Plain>7</Plain></soap:Header>",
            "<Op></Op>"}),
    [](const auto& info) { return std::string(info.param.name); });

// A record is written under the parameter name instead of its own element name. Its text fields
// are escaped like any other value, and reading the title back restores the original.
TEST(EnvelopeTest, RecordParameterIsWrittenUnderTheParameterName) {
    auto workout = std::make_shared<VLPUBWorkout>();
    workout->WorkoutId = 12;
    workout->Title = "Hill \"repeats\" & more";
    const std::string envelope = Soap::createEnvelope(
        "Op", "urn:ns", {SoapParameter("workouts", std::shared_ptr<SoapObject>(workout))});
    EXPECT_NE(envelope.find("<workouts><WorkoutId>12</WorkoutId><PlannedDistanceInMeters>0.000000"),
              std::string::npos);
    EXPECT_NE(envelope.find("<Title>Hill &quot;repeats&quot; &amp; more</Title>"),
              std::string::npos);
    const auto document = platform::xml::Document::parse(envelope);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(Soap::getNodeValue(document->root(), "Title"), "Hill \"repeats\" & more");
}

// The dictionary form must write the same envelope as the equal parameter list. The record form
// takes the element name before the operation name and wraps record.serialize(name) in the
// operation element.
TEST(EnvelopeTest, DictionaryAndRecordFormsMatchTheParameterForm) {
    EXPECT_EQ(
        Soap::createEnvelope("Op", "urn:ns", SoapDictionary{{"a", "1"}, {"b", "x<y"}}),
        Soap::createEnvelope("Op", "urn:ns", std::vector<SoapParameter>{{"a", "1"}, {"b", "x<y"}}));
    VLPUBWorkout workout;
    EXPECT_EQ(Soap::createEnvelope("w", "Op", "urn:ns", workout),
              envelopeWithBody("", "<Op>" + workout.serialize("w") + "</Op>"));
}

// The Berlin zone is set for each test and cleared afterwards, so no other test reads dates in it.
class SoapDateTest : public ::testing::Test {
  protected:
    SoapDateTest() { platform::date_format::setDeviceTimeZone("Europe/Berlin"); }
    ~SoapDateTest() override { platform::date_format::setDeviceTimeZone(""); }
};

TEST_F(SoapDateTest, TextsAreReadInTheDeviceTimeZoneAndCompleted) {
    // 2012-05-01 00:00 in Berlin (summer time, UTC+2) is 2012-04-30 22:00 UTC.
    const double midnight = 1335823200.0;
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    // A date alone means midnight, "T10:00:00" adds 36000 seconds, and ".250" adds a further 0.25.
    // Empty or unreadable text gives no date.
    for (const auto& c :
         {Case{"2012-05-01", midnight}, Case{"2012-05-01T10:00:00", midnight + 36000},
          Case{"2012-05-01T10:00:00.250", midnight + 36000.25}, Case{"", std::nullopt},
          Case{"yesterday", std::nullopt}}) {
        const auto date = Soap::dateFromString(c.text);
        ASSERT_EQ(date.has_value(), c.expected.has_value()) << c.text;
        if (c.expected) {
            EXPECT_DOUBLE_EQ(date->timeIntervalSince1970(), *c.expected) << c.text;
        }
    }
    // Writing goes back through the same zone and shows the milliseconds as three digits.
    EXPECT_EQ(Soap::getDateString(platform::Date(midnight + 36000.25)), "2012-05-01T10:00:00.250");
}

}  // namespace
