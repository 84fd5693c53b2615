/*
 * Tests the builder of the workout document. Each parameterized case changes fields on a baseline
 * running activity. It then compares the whole single-line output with the prologue, a body built
 * from the helpers below, and the closing tags. The fixture pins the device time zone to UTC and
 * resets it afterwards, so the start time prints as stored. Further tests cover the sport-type
 * mapping, a non-UTC zone, the builder for a single sample, and the installation identifier.
 */
#include <gtest/gtest.h>

#include "platform/date_format.h"
#include "platform/test_environment.h"
#include "platform/xml.h"
#include "service/installation_identifier.h"
#include "service/qdx_document.h"

namespace {

// 2023-11-14 22:13:20 UTC.
constexpr double kStart = 1700000000.0;

// Matched character for character, so any change in attribute order, quoting or whitespace fails
// every case.
const std::string kPrologue =
    "<?xml version=\"1.0\"?><qdx xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" version=\"1.0\" "
    "xmlns=\"http://www.veltrano.com/QDX/1/0\"><workout>";

// The summary written without the pedometer option. The device id must equal the one passed to the
// builder. beginning is a plain 0, while segments use six decimals.
std::string standardSummary(const std::string& sport, const std::string& duration,
                            const std::string& distance) {
    return "<sportType>" + sport +
           "</sportType><cmt></cmt><device "
           "id=\"DEV-1\"><make>Apple</make><model>iPhone</model><extension /></device>"
           "<time>2023-11-14T22:13:20</time><summarydata><beginning>0</beginning><duration>" +
           duration + "</duration><durationstopped>0.00</durationstopped><dist>" + distance +
           "</dist></summarydata>";
}

// Offsets are seconds from the activity start, printed with six decimals.
std::string segment(const std::string& beginning, const std::string& duration) {
    return "<segment><summarydata><beginning>" + beginning + "</beginning><duration>" + duration +
           "</duration><durationstopped>0.00</durationstopped></summarydata></segment>";
}

std::string sample(const std::string& offset, const std::string& lat, const std::string& lon) {
    return "<sample><timeoffset>" + offset + "</timeoffset><lat>" + lat + "</lat><lon>" + lon +
           "</lon></sample>";
}

// A negative argument gives a time before the start.
platform::Date at(double secondsAfterStart) {
    return platform::Date(kStart + secondsAfterStart);
}

// The baseline: 1800 s and 5 km, written as duration 1800.000000 and dist 5000.000000 in metres,
// plus 6120 steps that only the pedometer option writes.
QDXActivity running() {
    QDXActivity activity;
    activity.activityTypeLabel = "Running";
    activity.startTime = platform::Date(kStart);
    activity.duration = 1800;
    activity.kmDistance = 5.0f;
    activity.steps = 6120;
    return activity;
}

struct QDXCase {
    const char* name;
    QDXActivity activity;
    bool pedometer;
    std::string expectedBody;  // between the prologue and the epilogue
    // Lets gtest show the case name instead of dumping the struct's bytes.
    friend void PrintTo(const QDXCase& c, std::ostream* os) { *os << c.name; }
};

class QDXDocumentTest : public ::testing::TestWithParam<QDXCase> {
  protected:
    // An empty zone restores the default after each case.
    QDXDocumentTest() { platform::date_format::setDeviceTimeZone("UTC"); }
    ~QDXDocumentTest() override { platform::date_format::setDeviceTimeZone(""); }
};

TEST_P(QDXDocumentTest, IsWrittenExactlyAsOneWellFormedLine) {
    const auto& param = GetParam();
    const std::string document = buildQDXDocument(param.activity, "DEV-1", param.pedometer);
    EXPECT_EQ(document, kPrologue + param.expectedBody + "</workout></qdx>");
    // Besides the exact match, there must be no newline, no space between tags, and the text must
    // parse as XML.
    EXPECT_EQ(document.find('\n'), std::string::npos);
    EXPECT_EQ(document.find("> <"), std::string::npos);
    EXPECT_NE(platform::xml::Document::parse(document), nullptr);
}

// Applies change to a copy of the baseline.
QDXActivity with(std::function<void(QDXActivity&)> change) {
    auto activity = running();
    change(activity);
    return activity;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QDXDocumentTest,
    ::testing::Values(
        QDXCase{"NoSegmentsNoSamples", running(), false,
                standardSummary("Run", "1800.000000", "5000.000000")},
        QDXCase{
            "SegmentsInAscendingStartTimeAndOpenSegment", with([](QDXActivity& a) {
                // Given out of order, the segments are written sorted by start. 900 to 1500.5
                // gives beginning 900 and duration 600.5, and the open segment at 1600 is written
                // with duration 0.
                a.segments = {{at(900), at(1500.5)}, {at(0), at(600)}, {at(1600), std::nullopt}};
            }),
            false,
            standardSummary("Run", "1800.000000", "5000.000000") +
                segment("0.000000", "600.000000") + segment("900.000000", "600.500000") +
                segment("1600.000000", "0.000000")},
        QDXCase{"FirstSampleAlwaysAtZeroLaterOnesOnlyAfterTheStart", with([](QDXActivity& a) {
                    // The first sample, at -5, is written at offset plain 0. Later ones are kept
                    // only with a positive offset from the activity start, so at(0) and at(-1) are
                    // dropped, as is the one without a time. at(12.5) is written as 12.500000, not
                    // 17.5. Coordinates round to six decimals: 52.123456789 gives 52.123457.
                    a.samples = {{at(-5), 52.5, 13.25},
                                 {at(0), 52.6, 13.3},
                                 {at(-1), 52.7, 13.35},
                                 {at(12.5), 52.123456789, -0.5},
                                 {std::nullopt, 1, 1}};
                }),
                false,
                standardSummary("Run", "1800.000000", "5000.000000") +
                    sample("0", "52.500000", "13.250000") +
                    sample("12.500000", "52.123457", "-0.500000")},
        QDXCase{"SingleSampleIsWrittenOnce", with([](QDXActivity& a) {
                    // A lone sample 30 s after the start is written once, at offset 0 rather than
                    // 30.
                    a.samples = {{at(30), 1.5, 2.5}};
                }),
                false,
                standardSummary("Run", "1800.000000", "5000.000000") +
                    sample("0", "1.500000", "2.500000")},
        QDXCase{"PedometerEditionWritesStepsAndNoSamples", with([](QDXActivity& a) {
                    // Lowercase walking still maps to Walk. With the pedometer option,
                    // durationstopped is left out, a Steps comment appears inside summarydata,
                    // segments are kept and samples are dropped.
                    a.activityTypeLabel = "walking";
                    a.segments = {{at(0), at(60)}};
                    a.samples = {{at(1), 1, 1}, {at(2), 2, 2}};
                }),
                true,
                "<sportType>Walk</sportType><cmt></cmt><device "
                "id=\"DEV-1\"><make>Apple</make><model>iPhone</model>"
                "<extension "
                "/></device><time>2023-11-14T22:13:20</time><summarydata><beginning>0</beginning>"
                "<duration>1800.000000</duration><dist>5000.000000</dist><comments>Steps: "
                "6120</comments>"
                "</summarydata>" +
                    segment("0.000000", "60.000000")},
        // 1.1 km is not exact in single precision; the product is made in single precision too.
        QDXCase{"DistanceInSinglePrecision", with([](QDXActivity& a) {
                    // 1.1f is about 1.10000002; times 1000 in single precision this rounds to
                    // exactly 1100, whereas a double product would print as 1100.000024. CyCLing
                    // maps to Bike regardless of case.
                    a.kmDistance = 1.1f;
                    a.duration = 0.25;
                    a.activityTypeLabel = "CyCLing";
                }),
                false, standardSummary("Bike", "0.250000", "1100.000000")},
        QDXCase{"UnknownTypeIsOther", with([](QDXActivity& a) { a.activityTypeLabel = "Rowing"; }),
                false, standardSummary("Other", "1800.000000", "5000.000000")}),
    [](const auto& info) { return std::string(info.param.name); });

// Matching is on the whole label in any case, so "Trail running" is Other although it contains a
// known word, and the empty label is Other too.
TEST(QDXDocumentTest, SportTypesMatchWholeWordsInAnyCase) {
    EXPECT_EQ(qdxSportType("RUNNING"), "Run");
    EXPECT_EQ(qdxSportType("rUnNiNg"), "Run");
    EXPECT_EQ(qdxSportType("Walking"), "Walk");
    EXPECT_EQ(qdxSportType("Trail running"), "Other");
    EXPECT_EQ(qdxSportType(""), "Other");
}

TEST(QDXDocumentTest, StartTimeIsWrittenInTheDeviceTimeZone) {
    // The time is written as local time in the device zone, five hours behind UTC here, so
    // 22:13:20 becomes 17:13:20. The zone is reset before checking.
    platform::date_format::setDeviceTimeZone("America/New_York");
    const std::string document = buildQDXDocument(running(), "DEV-1", false);
    platform::date_format::setDeviceTimeZone("");
    EXPECT_NE(document.find("<time>2023-11-14T17:13:20</time>"), std::string::npos) << document;
}

// The builder returns nothing for a zero, negative or missing offset. A positive one gives the
// element with its offset from origin, here 2.000000.
TEST(QDXDocumentTest, SingleSampleElementNeedsAPositiveOffset) {
    const platform::Date origin(kStart);
    EXPECT_EQ(buildQDXSample({at(2), 1, 2}, origin), sample("2.000000", "1.000000", "2.000000"));
    EXPECT_EQ(buildQDXSample({at(0), 1, 2}, origin), std::nullopt);
    EXPECT_EQ(buildQDXSample({at(-3), 1, 2}, origin), std::nullopt);
    EXPECT_EQ(buildQDXSample({std::nullopt, 1, 2}, origin), std::nullopt);
}

}  // namespace

namespace {

// The identifier is 36 characters long, identical on a second call, and unchanged after the
// defaults are reloaded.
TEST(InstallationIdentifierTest, IsMadeOnceAndKeptAcrossRuns) {
    platform::TestEnvironment environment;
    const std::string first = installationIdentifier();
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(installationIdentifier(), first);
    environment.reloadDefaults();
    EXPECT_EQ(installationIdentifier(), first);
}

}  // namespace
