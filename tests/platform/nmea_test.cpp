/*
 * Tests the NMEA layer from the checksum check through the sentence parser and recorded logs to a
 * live serial device. The sentence helper builds checksummed input, and parseAll drives a parser
 * and collects what it yields. The table-driven test compares each fix with an expected position,
 * altitude and accuracies. The device tests use a pseudo-terminal in place of the receiver and
 * drive the source's run loop until the delegate sees a fix or an error. The source is given its
 * delegate before it starts updating.
 */
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "location_test_support.h"
#include "platform/nmea_parser.h"
#include "platform/nmea_source.h"
#include "platform/test_environment.h"
#include "test_paths.h"

using platform::NmeaFix;
using platform::NmeaParser;

namespace {

// A sentence with its checksum, as a receiver would send it.
std::string sentence(const std::string& body) {
    // The checksum is the XOR of every byte of the body; the dollar sign is added afterwards and
    // so is not part of the sum.
    unsigned sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    // The asterisk, two upper-case hex digits, CR, LF and the terminator take six bytes, which
    // fits in the eight of tail.
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

// Collects every fix that addSentence returns, then the one that finish may return, because the
// last fix has no later sentence to close it.
std::vector<NmeaFix> parseAll(const std::vector<std::string>& sentences, NmeaParser& parser) {
    std::vector<NmeaFix> fixes;
    for (const auto& text : sentences) {
        if (auto fix = parser.addSentence(text)) fixes.push_back(*fix);
    }
    // Without this call the final fix of a sequence would be lost; most cases below get their only
    // fix from here.
    if (auto fix = parser.finish()) fixes.push_back(*fix);
    return fixes;
}

// NMEA writes ddmm.mmmm, so the value is degrees plus minutes over sixty: 5251.0094 is 52 degrees
// and 51.0094 minutes.
const double kZeusLatitude = 52 + 51.0094 / 60;
const double kZeusLongitude = 5 + 18.8172 / 60;
// A valid GGA body shared by several cases, with HDOP 0.60 and altitude -4.
const std::string kGga = "GPGGA,094736,5251.0094,N,00518.8172,E,1,12,0.60,-4,M,46.8,M,,";

// Three forms must pass: no line end, a CRLF line end, and lower-case hex digits. The rest must
// fail: changed digits, a changed data byte, no checksum, a one-digit checksum, no leading dollar
// sign, and an empty string.
TEST(NmeaChecksumTest, AcceptsOnlyAMatchingChecksum) {
    EXPECT_TRUE(platform::hasValidNmeaChecksum(
        "$GPRMC,094737,A,5251.0093,N,00518.8170,E,5.6,230.5,200818,1.4,E,A*1F"));
    EXPECT_TRUE(platform::hasValidNmeaChecksum(
        "$GPGGA,094737,5251.0085,N,00518.8151,E,1,12,0.60,-4,M,46.8,M,,*4B\r\n"));
    EXPECT_TRUE(platform::hasValidNmeaChecksum(
        "$GPGGA,094737,5251.0085,N,00518.8151,E,1,12,0.60,-4,M,46.8,M,,*4b"));
    EXPECT_FALSE(platform::hasValidNmeaChecksum(
        "$GPGGA,094737,5251.0085,N,00518.8151,E,1,12,0.60,-4,M,46.8,M,,*4C"));
    EXPECT_FALSE(platform::hasValidNmeaChecksum(
        "$GPGGA,094737,5251.0086,N,00518.8151,E,1,12,0.60,-4,M,46.8,M,,*4B"));
    EXPECT_FALSE(platform::hasValidNmeaChecksum(
        "$GPGGA,094737,5251.0085,N,00518.8151,E,1,12,0.60,-4,M,46.8,M,,"));
    EXPECT_FALSE(platform::hasValidNmeaChecksum("$GPGGA,094737*4"));
    EXPECT_FALSE(platform::hasValidNmeaChecksum("GPGGA,094737*4B"));
    EXPECT_FALSE(platform::hasValidNmeaChecksum(""));
}

// The expected numbers apply one scale to every dilution: HDOP 0.60 gives 3 m, 0.8 gives 4 m and
// 1.2 gives 6 m, and VDOP 2.0 gives 10 m. With a GGA alone the vertical accuracy is 1.5 times the
// horizontal, so 3 m gives 4.5 m. A GST gives its errors in metres instead: 3.0 and 4.0 combine to
// 5 m as sqrt(9 + 16), and 6.0 is the vertical. Without an altitude the altitude is 0 and the
// vertical accuracy is -1.
TEST(NmeaParserTest, AssemblesFixesWithTheirAccuracies) {
    struct Expected {
        double latitude, longitude, altitude, horizontal, vertical;
    };
    struct Case {
        const char* name;
        std::vector<std::string> sentences;
        std::vector<Expected> fixes;
    };
    // Sentences with the same time belong to one fix in any order, as the GST case shows with
    // 094736.00 placed before the GGA's 094736. A new time closes the fix before it: 000000.50
    // after 235959.50 yields two fixes. GN and GP talkers are both taken, and S or W negates the
    // coordinate.
    const Case cases[] = {
        {"GGA alone: accuracy from HDOP, vertical from it",
         {sentence(kGga)},
         {{kZeusLatitude, kZeusLongitude, -4, 3, 4.5}}},
        {"GSA of the same fix: its HDOP and VDOP",
         {sentence(kGga), sentence("GPGSA,A,3,07,08,10,,,,,,,,,,1.5,0.8,2.0")},
         {{kZeusLatitude, kZeusLongitude, -4, 4, 10}}},
        {"GST of the same fix: its error statistics in metres",
         {sentence("GPGST,094736.00,2.0,1.5,1.0,30.0,3.0,4.0,6.0"), sentence(kGga)},
         {{kZeusLatitude, kZeusLongitude, -4, 5, 6}}},
        {"RMC alone: no accuracy stated, no altitude",
         {sentence("GPRMC,094738,A,5251.0094,S,00518.8172,E,5.6,230.5,200818,,")},
         {{-kZeusLatitude, kZeusLongitude, 0, 5, -1}}},
        {"a 2-D fix has no altitude",
         {sentence(kGga), sentence("GPGSA,A,2,07,08,10,,,,,,,,,,1.5,1.2,0.9")},
         {{kZeusLatitude, kZeusLongitude, 0, 6, -1}}},
        {"a new time closes the fix before; any talker; past midnight",
         {sentence("GNGGA,235959.50,5251.0094,N,00518.8172,E,1,12,0.60,-4,M,46.8,M,,"),
          sentence("GPRMC,000000.50,A,5251.0094,N,00518.8172,W,5.6,230.5,200818,,")},
         {{kZeusLatitude, kZeusLongitude, -4, 3, 4.5}, {kZeusLatitude, -kZeusLongitude, 0, 5, -1}}},
        {"a sentence with one absurd field lends none of its fields to the fix",
         {sentence("GPGGA,999999.999,9999.9999,N,99999.9999,E,1,12,0.60,1e308,M,46.8,M,,"),
          sentence("GPGGA,094738,5251.0094,N,00518.8172,E,1,12,0.60,1e308,M,46.8,M,,"),
          sentence("GPGSA,A,3,07,08,10,,,,,,,,,,1.5,1e9,2.0"),
          sentence("GPGST,094738.00,2.0,1.5,1.0,30.0,-3.0,4.0,6.0"),
          sentence("GPRMC,094738,A,5251.0094,N,00518.8172,E,5.6,230.5,200818,,")},
         {{kZeusLatitude, kZeusLongitude, 0, 5, -1}}},
        {"no fix: GGA quality 0, RMC void",
         {sentence("GPGGA,094736,5251.0094,N,00518.8172,E,0,00,,,M,,M,,"),
          sentence("GPRMC,094737,V,,,,,,,200818,,")},
         {}},
        {"bad input: wrong checksum, missing fields, minutes past 60, no checksum",
         {sentence(kGga).replace(sentence(kGga).size() - 4, 2, "00"),
          sentence("GPGGA,094736,5251.0094,N"),
          sentence("GPGGA,094736,5291.0,N,00518.8172,E,1,12,0.60,-4,M,46.8,M,,"),
          "$" + kGga + "\r\n",
          sentence("GPGGA,094737,5251.0094,N,00518.8172,X,1,12,0.60,-4,M,46.8,M,,"),
          sentence("GPGGA,094738,nan,N,00518.8172,E,1,12,0.60,-4,M,46.8,M,,"),
          std::string(300, 'A')},
         {}},
    };
    // In the absurd case only the RMC survives, because each of the other four sentences has one
    // bad field and is dropped whole, so the single fix has the RMC-alone values. In the bad-input
    // case every line is dropped; the replace overwrites the two hex digits, which start four
    // bytes from the end of "*XX\r\n". ASSERT_EQ on the count stops a case before the loop indexes
    // past its fixes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NmeaParser parser;
        const auto fixes = parseAll(c.sentences, parser);
        ASSERT_EQ(fixes.size(), c.fixes.size());
        for (std::size_t i = 0; i < fixes.size(); ++i) {
            const auto& location = fixes[i].location;
            // Coordinates may differ by 1e-9 degrees, while altitudes and accuracies must match to
            // within a few units in the last place.
            EXPECT_NEAR(location.latitude, c.fixes[i].latitude, 1e-9);
            EXPECT_NEAR(location.longitude, c.fixes[i].longitude, 1e-9);
            EXPECT_DOUBLE_EQ(location.altitude, c.fixes[i].altitude);
            EXPECT_DOUBLE_EQ(location.horizontalAccuracy, c.fixes[i].horizontal);
            EXPECT_DOUBLE_EQ(location.verticalAccuracy, c.fixes[i].vertical);
        }
    }
}

// Four of the five lines are counted: the truncated GGA, the HDG sentence the parser does not
// take, the garbage line and the GGA with altitude 1e308. The valid GGA is not counted.
TEST(NmeaParserTest, CountsTheSentencesItSkips) {
    NmeaParser parser;
    parser.addSentence(sentence(kGga));
    parser.addSentence(sentence("GPGGA,094736,5251.0094,N"));
    parser.addSentence(sentence("SDHDG,231.5,,,1.3,E"));
    parser.addSentence("$GPGGA,garbage*00");
    parser.addSentence(sentence("GPGGA,094737,5251.0094,N,00518.8172,E,1,12,0.60,1e308,M,46.8,M,,"));
    EXPECT_EQ(parser.rejectedSentenceCount(), 4u);
}

// The first point must be the log's first GGA. Its accuracies are HDOP 0.6 scaled by
// kUserEquivalentRangeError and 0.9 scaled the same way, and 0.9 is 1.5 times 0.6, as with a GGA
// alone.
TEST(NmeaLogTest, ReadsTheRecordedLogAsOneFixASecond) {
    std::string error;
    const auto points = platform::loadNmeaLog(QUENTA_TEST_FIXTURES "/bundg_zeus_9.log", &error);
    ASSERT_TRUE(points) << error;
    // 146 s of the boat: one fix per second, each closed by the next second's sentences.
    EXPECT_GE(points->size(), 140u);
    EXPECT_LE(points->size(), 150u);
    const auto& first = points->front().location;
    EXPECT_NEAR(first.latitude, kZeusLatitude, 1e-9);
    EXPECT_NEAR(first.longitude, kZeusLongitude, 1e-9);
    EXPECT_DOUBLE_EQ(first.altitude, -4);
    EXPECT_DOUBLE_EQ(first.horizontalAccuracy, 0.6 * platform::kUserEquivalentRangeError);
    EXPECT_DOUBLE_EQ(first.verticalAccuracy, 0.9 * platform::kUserEquivalentRangeError);
    // Consecutive points must lie 0.5 to 2 s apart, and distance over step must stay under 6 m/s,
    // which rules out a jump between fixes.
    for (std::size_t i = 1; i < points->size(); ++i) {
        const double step = (*points)[i].offset - (*points)[i - 1].offset;
        ASSERT_GE(step, 0.5) << i;
        ASSERT_LE(step, 2) << i;
        // About 2.9 m/s.
        const double metres = (*points)[i].location.distanceFromLocation((*points)[i - 1].location);
        ASSERT_LT(metres / step, 6) << i;
    }
}

// A file holding only a comment, an HDG sentence and a broken GGA has no fix, so makeNmeaSource
// must return null and give the reason in error. The error is cleared before the absent file is
// tried, so the second find sees only the new message.
TEST(NmeaLogTest, RefusesAFileWithoutFixes) {
    platform::TestEnvironment environment;
    const auto file = environment.dataDirectory() / "noise.log";
    quenta_test::writeFile(file, "# nothing\n" + sentence("SDHDG,231.5,,,1.3,E") + "$GPGGA,1*00\n");
    std::string error;
    EXPECT_EQ(platform::makeNmeaSource({file}, &error), nullptr);
    EXPECT_NE(error.find("no valid NMEA position fix"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(platform::loadNmeaLog(environment.dataDirectory() / "missing.log", &error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

// A serial device, played by a pseudo-terminal whose other end the test writes to.
class NmeaDeviceTest : public ::testing::Test {
  protected:
    // openpty opens both ends and writes the slave's path into name. The source opens that path as
    // its device, and the test keeps the master to write to.
    void SetUp() override {
        char name[256];
        ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
        device = name;
    }
    // A test that closes an end itself sets its descriptor to -1, so that end is not closed twice.
    void TearDown() override {
        if (master >= 0) ::close(master);
        if (slave >= 0) ::close(slave);
    }

    // A short write fails the test here, because a partial sentence would change what the parser
    // sees.
    void send(const std::string& text) {
        ASSERT_EQ(::write(master, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    // Runs the environment's loop through quenta_test::runUntil with a limit of 5, and returns
    // false if done never held.
    bool runUntil(const std::function<bool()>& done) {
        return quenta_test::runUntil(environment.loop(), done, 5);
    }

    platform::TestEnvironment environment;
    quenta_test::CollectingDelegate delegate;
    int master = -1;
    int slave = -1;
    std::string device;
};

// The broken line between the GGA and the GSA is skipped without an error, and the two valid
// sentences make one fix with the GSA's HDOP 0.8, which gives 4 m. The fix carries the environment
// clock at receipt, not the 094736 written in the sentence.
TEST_F(NmeaDeviceTest, DeliversFixesStampedOnReceiptAndReportsTheDeviceGoingAway) {
    std::string error;
    auto source = platform::makeNmeaSource({device, {}, 4800, 0.05, 0.05}, &error);
    ASSERT_TRUE(source) << error;
    // The description is "nmea:" followed by the device path.
    EXPECT_EQ(source->description(), "nmea:" + device);
    source->setDelegate(&delegate);
    source->startUpdatingLocation();

    send(sentence(kGga) + "$GPGGA,broken*00\r\n" +
         sentence("GPGSA,A,3,07,08,10,,,,,,,,,,1.5,0.8,2.0"));
    // The pause after the burst closes the fix.
    ASSERT_TRUE(runUntil([&] { return delegate.updates.size() == 1; }));
    const auto& fix = delegate.updates[0].location;
    EXPECT_NEAR(fix.latitude, kZeusLatitude, 1e-9);
    EXPECT_DOUBLE_EQ(fix.horizontalAccuracy, 4);
    EXPECT_EQ(fix.timestamp, environment.clock().now());
    EXPECT_TRUE(delegate.errors.empty());

    ::close(master);
    master = -1;
    ::close(slave);
    slave = -1;
    ASSERT_TRUE(runUntil([&] { return !delegate.errors.empty(); }));
    EXPECT_EQ(delegate.errors[0].code, platform::kLocationErrorLocationUnknown);
    EXPECT_NE(delegate.errors[0].description.find("went away"), std::string::npos);
    // Retries that keep failing are not reported again.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Runs whatever the worker posted during the sleep, so a second error report would show up in
    // the count below.
    environment.loop().runUntilIdle();
    EXPECT_EQ(delegate.errors.size(), 1u);
    source->stopUpdatingLocation();
}

// A path that does not exist still yields a source, and the failure to open arrives as a delegate
// error that names the path.
TEST_F(NmeaDeviceTest, ReportsADeviceThatCannotBeOpenedAndStopsPromptly) {
    std::string error;
    auto source =
        platform::makeNmeaSource({"/dev/quenta-no-such-receiver", {}, {}, 10, 10}, &error);
    ASSERT_TRUE(source) << error;
    source->setDelegate(&delegate);
    source->startUpdatingLocation();
    ASSERT_TRUE(runUntil([&] { return !delegate.errors.empty(); }));
    EXPECT_EQ(delegate.errors[0].code, platform::kLocationErrorLocationUnknown);
    EXPECT_NE(delegate.errors[0].description.find("/dev/quenta-no-such-receiver"),
              std::string::npos);
    // The worker is waiting ten seconds before the next try; stopping must not wait for it.
    const auto before = std::chrono::steady_clock::now();
    source->stopUpdatingLocation();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
}

}  // namespace
