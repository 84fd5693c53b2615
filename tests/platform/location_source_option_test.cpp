/*
 * Checks the parser for the --gps option text. The text names a source kind, optionally followed
 * by a path or host after a colon and then comma-separated name=value settings. Parsed results are
 * compared field by field. Bad texts must fail with a message that starts with the option and its
 * text. makeLocationSource must build a source that is not yet updating and whose description
 * gives the option in full.
 */
#include <gtest/gtest.h>

#include "location_test_support.h"
#include "platform/location_source_option.h"
#include "platform/paths.h"
#include "platform/test_environment.h"
#include "test_paths.h"

using Kind = platform::LocationSourceOption::Kind;

namespace {

TEST(LocationSourceOptionTest, ReadsEveryForm) {
    const std::string track =
        (platform::resourcesDirectory() / "tracks" / "garmin-activity.gpx").string();
    struct Case {
        std::string text;
        Kind kind;
        std::string path;
        double speed;
        bool max;
        std::optional<int> baud;
        std::string host, port;
    };
    // Settings the text leaves out keep the same defaults in every row: speed 1, not max, no baud,
    // host localhost and port 2947. A bare replay uses the bundled track. The a,b.gpx row requires
    // a comma inside a path to stay part of it. Brackets around an IPv6 host only separate it from
    // the port and are not kept in host.
    const Case cases[] = {
        {"replay", Kind::Replay, track, 1, false, {}, "localhost", "2947"},
        {"replay,speed=max", Kind::Replay, track, 1, true, {}, "localhost", "2947"},
        {"replay:/data/run.gpx,speed=2.5",
         Kind::Replay,
         "/data/run.gpx",
         2.5,
         false,
         {},
         "localhost",
         "2947"},
        {"replay:/data/a,b.gpx", Kind::Replay, "/data/a,b.gpx", 1, false, {}, "localhost", "2947"},
        {"nmea:/dev/ttyUSB0,baud=9600", Kind::Nmea, "/dev/ttyUSB0", 1, false, 9600, "localhost",
         "2947"},
        {"nmea:boat.log,speed=max,baud=4800", Kind::Nmea, "boat.log", 1, true, 4800, "localhost",
         "2947"},
        {"gpsd", Kind::Gpsd, "", 1, false, {}, "localhost", "2947"},
        {"gpsd:pi.local", Kind::Gpsd, "", 1, false, {}, "pi.local", "2947"},
        {"gpsd:127.0.0.1:2948", Kind::Gpsd, "", 1, false, {}, "127.0.0.1", "2948"},
        {"gpsd:[::1]:3000", Kind::Gpsd, "", 1, false, {}, "::1", "3000"},
        {"gpsd:[::1]", Kind::Gpsd, "", 1, false, {}, "::1", "2947"},
        {"scripted", Kind::Scripted, "", 1, false, {}, "localhost", "2947"},
    };
    EXPECT_EQ(platform::defaultLocationSourceOption(), "replay:" + track);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto source = platform::parseLocationSourceOption(c.text, &error);
        ASSERT_TRUE(source) << error;
        EXPECT_EQ(source->kind, c.kind);
        EXPECT_EQ(source->path.string(), c.path);
        EXPECT_DOUBLE_EQ(source->speed.factor, c.speed);
        EXPECT_EQ(source->speed.asFastAsPossible, c.max);
        EXPECT_EQ(source->baud, c.baud);
        EXPECT_EQ(source->host, c.host);
        EXPECT_EQ(source->port, c.port);
    }
}

TEST(LocationSourceOptionTest, RefusesMistakesWithAReason) {
    // The settings a kind accepts differ: baud is refused for replay, and nmea takes only listed
    // baud rates. A gpsd port must lie in 1 to 65535, and an empty port counts as out of range.
    const std::pair<std::string, std::string> cases[] = {
        {"garmin", "unknown positioning source"},
        {"replay:", "a file or device path is needed"},
        {"replay:run.gpx,speed=0", "positive number or max"},
        {"replay:run.gpx,speed=-2", "positive number or max"},
        {"replay:run.gpx,speed=fast", "positive number or max"},
        {"replay:run.gpx,speed=nan", "positive number or max"},
        {"replay:run.gpx,baud=4800", "unknown option 'baud'"},
        {"nmea:/dev/ttyS0,baud=1234", "cannot run at 1234 baud"},
        {"nmea:/dev/ttyS0,parity=odd", "unknown option 'parity'"},
        {"gpsd:", "a gpsd host is needed"},
        {"gpsd:host:0", "from 1 to 65535"},
        {"gpsd:host:70000", "from 1 to 65535"},
        {"gpsd:host:", "from 1 to 65535"},
        {"gpsd:[::1", "closing ]"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(platform::parseLocationSourceOption(text, &error));
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        // rfind starting at position 0 can only match at the start, so this checks that the
        // message begins with "--gps <text>: ".
        EXPECT_EQ(error.rfind("--gps " + text + ": ", 0), 0u) << error;
    }
}

TEST(LocationSourceOptionTest, MakesTheSourceItNames) {
    platform::TestEnvironment environment;
    const auto log = std::string(QUENTA_TEST_FIXTURES) + "/bundg_zeus_9.log";
    const std::pair<std::string, std::string> cases[] = {
        {"replay,speed=max", platform::defaultLocationSourceOption() + ",speed=max"},
        {"nmea:" + log + ",speed=4", "nmea:" + log + ",speed=4"},
        {"gpsd:[::1]:3000", "gpsd:[::1]:3000"},
        {"scripted", "scripted"},
    };
    for (const auto& [text, description] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        const auto source = platform::makeLocationSource(text, &error);
        ASSERT_TRUE(source) << error;
        EXPECT_EQ(source->description(), description);
        EXPECT_FALSE(source->isUpdating());
    }
    std::string error;
    // The NMEA log fixture is not GPX, so replaying it gives a null source with an error that
    // names the XML problem.
    EXPECT_EQ(platform::makeLocationSource("replay:" + log, &error), nullptr);
    EXPECT_NE(error.find("not a well-formed XML file"), std::string::npos) << error;
}

}  // namespace
