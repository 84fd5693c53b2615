/*
 * Checks that parseIso8601 turns timestamps into seconds since the epoch, honouring Z, numeric
 * offsets and fractions and reading a missing zone as UTC. It must reject impossible days,
 * out-of-range fields and malformed zones or separators.
 */
#include <gtest/gtest.h>

#include "platform/iso8601.h"

namespace {

TEST(Iso8601Test, ReadsTimesWithZonesAndFractions) {
    // The offset cases name the same instant as the Z cases: 16:46:35.25 minus +02:00 is
    // 14:46:35.25 UTC, and 09:16:35 plus 5:30 is 14:46:35.
    const std::pair<const char*, double> cases[] = {
        {"2017-07-29T14:46:35.000Z", 1501339595.0},
        {"2017-07-29T14:46:35Z", 1501339595.0},
        {"2017-07-29T16:46:35.25+02:00", 1501339595.25},
        {"2017-07-29T09:16:35-05:30", 1501339595.0},
        {"2017-07-29T14:46:35", 1501339595.0},
        {"2016-02-29T00:00:00Z", 1456704000.0},
        {"1970-01-01T00:00:00Z", 0.0},
    };
    for (const auto& [text, seconds] : cases) {
        SCOPED_TRACE(text);
        const auto date = platform::parseIso8601(text);
        ASSERT_TRUE(date);
        EXPECT_DOUBLE_EQ(date->timeIntervalSince1970(), seconds);
    }
    for (const char* text : {"", "yesterday", "2017-02-29T00:00:00Z", "2017-07-29T24:00:00Z",
                             "2017-07-29T14:60:00Z", "2017-07-29T14:46:35+2", "2017-07-29T14:46:35Zulu",
                             "2017-07-29 14:46:35Z"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(platform::parseIso8601(text));
    }
}

TEST(Iso8601Test, WritesUtcToTheMillisecond) {
    EXPECT_EQ(platform::formatIso8601(platform::Date(1501339595.25)), "2017-07-29T14:46:35.250Z");
    // Fractions are rounded to the millisecond, not truncated: .9994 goes down to .999, while
    // .9999 carries into the next second and, here, into the next day.
    EXPECT_EQ(platform::formatIso8601(platform::Date(1456790399.9994)), "2016-02-29T23:59:59.999Z");
    EXPECT_EQ(platform::formatIso8601(platform::Date(1456790399.9999)), "2016-03-01T00:00:00.000Z");
    EXPECT_EQ(platform::formatIso8601(platform::Date(0)), "1970-01-01T00:00:00.000Z");
}

}  // namespace
