/*
 * Tests platform::checkTrack on GPX tracks made with the shared helpers: trackOf wraps segment
 * text in one track, reads it with formats::readTrackFile and hands its first track to the check.
 * One test gives tracks of real-looking fixes that must pass, including steps inside one second,
 * stops, and long pauses between segments. The other gives tracks that each hold a single fault
 * and expects the check to fail, to set the problem's line to the faulty point or track, and to
 * put a given phrase in its message.
 */
#include <gtest/gtest.h>

#include "formats/track_file_reader.h"
#include "formats_test_support.h"
#include "platform/track_checks.h"

using formats_test::gpx;
using formats_test::trkpt;

namespace {

// The first track of a GPX document whose track holds `segments`.
platform::TrackFileTrack trackOf(const std::string& segments) {
    // readTrackFile fills `problem` only when it refuses the text; its message is printed if the
    // read fails.
    formats::TrackFileProblem problem;
    auto content = formats::readTrackFile(gpx("<trk>\n" + segments + "</trk>\n"), &problem);
    EXPECT_TRUE(content) << problem.message;
    // EXPECT rather than ASSERT lets the helper still return a value: on a failed read the empty
    // track goes on to the check, so the calling case fails too instead of the helper crashing.
    return content ? content->tracks.front() : platform::TrackFileTrack{};
}

// Each segment opens on a line of its own, which keeps the point line numbers of the fault cases
// predictable.
std::string segment(const std::string& points) {
    return "<trkseg>\n" + points + "</trkseg>\n";
}

TEST(TrackChecksTest, PassesTracksOfRecordedFixes) {
    // The second case moves 90 km in 900 s across the gap between segments, far faster than a
    // person moves within a segment, so it passes only because the time between stretches is not
    // speed-checked. The last case puts the second point exactly 24 hours after the first, the
    // limit that the clock-jump cases below exceed by one second.
    const std::string cases[] = {
        segment(formats_test::straightRun(60, 3)),
        // Steps within one second, a stop, and a pause spent on a train between stretches.
        segment(trkpt(0, 0) + trkpt(30, 0) + trkpt(30, 100)) + segment(trkpt(90'000, 1000)),
        segment(trkpt(0, 0, "<ele>12</ele>")) + "<trkseg/>\n",
        // A pause of a whole day between stretches.
        segment(trkpt(0, 0)) +
            segment("<trkpt lat=\"52\" lon=\"5\"><time>2024-05-02T08:00:00Z</time></trkpt>\n"),
    };
    // SCOPED_TRACE prints the whole GPX text of the case that fails, since the cases have no
    // names.
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        formats::TrackFileProblem problem;
        EXPECT_TRUE(platform::checkTrack(trackOf(text), &problem)) << problem.message;
    }
}

// Each case holds one fault; a case that passes proves the check stops at that fault and reports
// the line where it sits.
TEST(TrackChecksTest, NamesTheFirstFaultAndItsLine) {
    struct Case {
        const char* name;
        std::string segments;
        long line;
        const char* reason;
    };
    // Line 1 holds the XML declaration, 2 <gpx>, 3 <trk>, 4 <trkseg>: points start on line 5.
    const Case cases[] = {
        {"empty track", "", 3, "no point"},
        {"empty segments", segment("") + segment(""), 3, "no point"},
        {"no time", segment(trkpt(0, 0) + "<trkpt lat=\"52\" lon=\"5\"/>\n"), 6, "has no time"},
        {"unreadable time", segment("<trkpt lat=\"52\" lon=\"5\"><time>yesterday</time></trkpt>\n"),
         5, "'yesterday' cannot be read"},
        {"no latitude", segment("<trkpt lon=\"5\"><time>2024-05-01T08:00:00Z</time></trkpt>\n"), 5,
         "no readable latitude"},
        {"latitude off the globe",
         segment(trkpt(0, 0) +
                 "<trkpt lat=\"95.5\" lon=\"5\"><time>2024-05-01T08:00:01Z</time></trkpt>\n"),
         6, "latitude 95.5 is off the globe"},
        {"longitude off the globe",
         segment("<trkpt lat=\"52\" lon=\"-181\"><time>2024-05-01T08:00:00Z</time></trkpt>\n"), 5,
         "longitude -181 is off the globe"},
        {"elevation above the sky", segment(trkpt(0, 0) + trkpt(10, 5, "<ele>1e300</ele>")), 6,
         "elevation 1e+300 m is below the deepest sea or above the sky"},
        {"elevation below the sea floor", segment(trkpt(0, 0, "<ele>-12000</ele>")), 5,
         "elevation -12000 m"},
        {"time going backwards", segment(trkpt(0, 10) + trkpt(5, 12) + trkpt(10, 11)), 7,
         "goes backwards: 2024-05-01T08:00:11.000Z comes after 2024-05-01T08:00:12.000Z (line 6)"},
        {"time going backwards across a pause", segment(trkpt(0, 10)) + segment(trkpt(0, 5)), 8,
         "goes backwards"},
        {"a clock jumping far ahead",
         segment(trkpt(0, 0) + "<trkpt lat=\"52\" lon=\"5\"><time>9999-01-01T00:00:00Z</time>"
                               "</trkpt>\n"),
         6,
         "jumps from 2024-05-01T08:00:00.000Z (line 5) to 9999-01-01T00:00:00.000Z, more than 24 "
         "hours ahead"},
        {"a clock jumping far ahead across a pause",
         segment(trkpt(0, 0)) + "<trkseg>\n<trkpt lat=\"52\" lon=\"5\"><time>2024-05-02T08:00:01Z"
                                "</time></trkpt>\n</trkseg>\n",
         8, "more than 24 hours ahead"},
        // 10 km in 20 s is 1800 km/h.
        {"a jump", segment(trkpt(0, 0) + trkpt(10, 1) + trkpt(10'010, 21)), 7,
         "a jump of 10000 m in 20 s from the point on line 6"},
        // Within the same second a step counts as a second long: 300 m in it is too fast.
        {"a jump within a second", segment(trkpt(0, 0) + trkpt(300, 0)), 6, "faster than"},
    };
    // `reason` is matched as a substring, so a case needs only the stable part of the message, not
    // its full wording.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        formats::TrackFileProblem problem;
        EXPECT_FALSE(platform::checkTrack(trackOf(c.segments), &problem));
        EXPECT_EQ(problem.line, c.line);
        EXPECT_NE(problem.message.find(c.reason), std::string::npos) << problem.message;
    }
}

}  // namespace
