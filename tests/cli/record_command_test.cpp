/*
 * Drives the record and history commands end to end. Most runs happen in this process through
 * cli_test::runQuenta; two tests instead fork the built binary and stop it with a signal. Every
 * test gets its own temporary data directory, which each run is pointed at with --data-dir. Tests
 * write GPX or NMEA tracks, replay them, and check the JSON summary on standard output and the
 * messages on standard error. The exit status they expect is 0 on success, 1 when nothing could be
 * recorded and 2 for refused options.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/command.h"
#include "platform/test_environment.h"
#include "run_quenta.h"
#include "test_paths.h"
#include "test_track.h"

namespace {

using cli_test::Outcome;

using cli_test::TrackPart;

class RecordCommandTest : public ::testing::Test {
  protected:
    // googletest destroys the fixture after every test, even one whose assertion failed, so each
    // test's directory is removed.
    ~RecordCommandTest() override { std::filesystem::remove_all(directory); }

    Outcome quenta(std::vector<std::string> words) {
        // The data directory goes after the caller's words; taking the vector by value leaves the
        // caller's list untouched.
        words.insert(words.end(), {"--data-dir", directory.string()});
        return cli_test::runQuenta(words);
    }

    // A GPX track going north, one fix a second, made of `parts`.
    std::string track(const std::string& name, const std::vector<TrackPart>& parts) {
        // Returns the path of the written file as a string, ready to follow --gps.
        return cli_test::writeTrack(directory / name, parts);
    }

    // googletest builds a new fixture for each test, so no test sees another's stored activities.
    std::filesystem::path directory = platform::makeTemporaryDirectory();
};

TEST_F(RecordCommandTest, RecordsAReplayedTrackAsFastAsPossibleAndHistoryListsIt) {
    // 4 minutes at 5 m/s: 1.2 km.
    const auto result =
        quenta({"record", "--gps", track("run.gpx", {{240, 5}}), "--speed", "max", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto saved = nlohmann::json::parse(result.out);
    // 36 characters is the length of a UUID in its hyphenated text form.
    EXPECT_EQ(saved["uuid"].get<std::string>().size(), 36u);
    // 240 fixes one second apart make 239 steps of 5 m, which is 1195 m, so 1.19 km; 1000 m at 5
    // m/s gives the 200 s per kilometre pace.
    EXPECT_NEAR(saved["kmDistance"].get<double>(), 1.19, 0.02);
    EXPECT_NEAR(saved["duration"].get<double>(), 238, 3);
    EXPECT_NEAR(saved["avgPace"].get<double>(), 200, 5) << "seconds per kilometre";
    EXPECT_TRUE(saved["metersClimbed"].is_number());
    EXPECT_GT(saved["burned"].get<double>(), 0);
    EXPECT_GE(saved["samples"].get<int>(), 235);
    // 1.19 km passes one kilometre but falls short of a mile (1.609 km), so there is exactly one
    // split, reached after about 1000 / 5 = 200 s.
    ASSERT_EQ(saved["splits"].size(), 1u) << saved.dump() << " (0.74 mi: no mile split)";
    EXPECT_EQ(saved["splits"][0]["distance"], 1);
    EXPECT_EQ(saved["splits"][0]["distanceUnit"], 1);
    EXPECT_NEAR(saved["splits"][0]["duration"].get<int>(), 200, 3);

    const auto second = quenta({"record", "--gps", track("walk.gpx", {{60, 2}}), "--type",
                                "walking", "--speed", "max", "--json"});
    ASSERT_EQ(second.status, 0) << second.err;

    const auto history = quenta({"history", "--json"});
    ASSERT_EQ(history.status, 0) << history.err;
    const auto list = nlohmann::json::parse(history.out);
    ASSERT_EQ(list.size(), 2u);
    // History lists newest first, so the walk recorded second is at index 0.
    EXPECT_EQ(list[0]["uuid"], nlohmann::json::parse(second.out)["uuid"]) << "newest first";
    EXPECT_EQ(list[0]["activityType"], "Walking");
    EXPECT_EQ(list[1]["uuid"], saved["uuid"]);
    EXPECT_EQ(list[1]["activityType"], "Running");
    // History must report the distance the record command printed, to within 1e-9.
    EXPECT_NEAR(list[1]["kmDistance"].get<double>(), saved["kmDistance"].get<double>(), 1e-9);
    EXPECT_EQ(list[1]["duration"], saved["duration"]);
    EXPECT_FALSE(list[1]["label"].get<std::string>().empty());
    EXPECT_FALSE(list[1]["startTime"].get<std::string>().empty());

    // The plain-text listing is only checked to contain the activity's id.
    const auto text = quenta({"history"});
    EXPECT_NE(text.out.find(saved["uuid"].get<std::string>()), std::string::npos) << text.out;
}

// At max speed the replay takes far less wall time than the 4 minutes logged, so a duration near
// 238 s can only come from the log's own timestamps.
TEST_F(RecordCommandTest, AReplayedNmeaLogEndsAtItsEndWithTheLogsTimes) {
    // 4 minutes at 5 m/s, as a receiver logged it: 1.2 km.
    const auto log = cli_test::writeNmeaLog(directory / "run.nmea", 240, 5);
    const auto result = quenta({"record", "--gps", log, "--speed", "max", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto saved = nlohmann::json::parse(result.out);
    EXPECT_NEAR(saved["kmDistance"].get<double>(), 1.19, 0.02);
    EXPECT_NEAR(saved["duration"].get<double>(), 238, 3) << "the log's time, not the wall clock";
    EXPECT_GE(saved["samples"].get<int>(), 235);
}

TEST_F(RecordCommandTest, AutoPauseLeavesAStandstillOutOfTheDuration) {
    // 60 s moving at 4 m/s, 120 s standing still, then 60 s moving again: 240 fixes in all, so
    // about 238 s without pausing.
    const auto gps = track("stop.gpx", {{60, 4}, {120, 0}, {60, 4}});
    const auto without = quenta({"record", "--gps", gps, "--speed", "max", "--json"});
    ASSERT_EQ(without.status, 0) << without.err;
    const auto with =
        quenta({"record", "--gps", gps, "--speed", "max", "--auto-pause", "30", "--json"});
    ASSERT_EQ(with.status, 0) << with.err;
    // Both runs replay the same file, so the two durations differ only by the paused time.
    const double plain = nlohmann::json::parse(without.out)["duration"].get<double>();
    const double paused = nlohmann::json::parse(with.out)["duration"].get<double>();
    EXPECT_NEAR(plain, 238, 3);
    // Paused 30 s after the last movement, resumed on the third fix after the standstill.
    EXPECT_NEAR(paused, plain - 93, 3);
}

TEST_F(RecordCommandTest, RefusesBadOptionsClearly) {
    const auto gps = track("short.gpx", {{10, 5}});
    struct Case {
        std::vector<std::string> words;
        const char* message;
    };
    // Every case must exit with status 2 and show its message somewhere on standard error. --speed
    // is refused with the scripted source, which is not a replayed file.
    const Case cases[] = {
        {{"record", "--gps", gps, "--speed", "0"}, "--speed needs a number above 0"},
        {{"record", "--gps", gps, "--speed", "fast"}, "--speed needs a number above 0"},
        {{"record", "--gps", "scripted", "--speed", "2"}, "--speed applies to a replayed track"},
        {{"record", "--gps", gps, "--countdown", "3"}, "--countdown takes 5 to 60"},
        {{"record", "--gps", gps, "--auto-pause", "91"}, "--countdown takes 5 to 60"},
        {{"record", "--gps", gps, "--type", "rowing"}, "no activity type 'rowing'"},
    };
    for (const auto& c : cases) {
        const auto result = quenta(c.words);
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // An empty JSON array shows that none of the refused runs left an activity behind.
    EXPECT_EQ(quenta({"history", "--json"}).out, "[]\n") << "nothing was recorded";
}

TEST_F(RecordCommandTest, AGoalOnTheBundledRunEndsTheRecordingWhenReached) {
    // The bundled replay is longer than the goal. Reaching 1 km must end the recording and save
    // one activity whose workout reports a completed goal.
    const auto result =
        quenta({"record", "--gps", "replay", "--speed", "max", "--goal-distance", "1", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto saved = nlohmann::json::parse(result.out);
    EXPECT_EQ(saved["workout"], (nlohmann::json{{"type", "goal"}, {"completed", true}}));
    EXPECT_NEAR(saved["kmDistance"].get<double>(), 1, 0.02) << "not the whole 12.8 km";
    const auto history = nlohmann::json::parse(quenta({"history", "--json"}).out);
    ASSERT_EQ(history.size(), 1u);

    const auto timed = quenta(
        {"record", "--gps", track("run.gpx", {{240, 5}}), "--speed", "max", "--goal-time", "600"});
    // The 240-fix track lasts about 238 s, short of the 600 s goal, yet the command still exits 0
    // and says so in its plain-text output.
    ASSERT_EQ(timed.status, 0) << timed.err;
    EXPECT_NE(timed.out.find("workout goal not completed"), std::string::npos) << timed.out;

    // A stored training of the first start, its 2-minute warm-up not over when the track ends.
    const auto interval = quenta({"record", "--gps", track("short.gpx", {{60, 4}}), "--speed",
                                  "max", "--interval", "Alternating Pace Every 1 Min", "--json"});
    ASSERT_EQ(interval.status, 0) << interval.err;
    EXPECT_EQ(nlohmann::json::parse(interval.out)["workout"],
              (nlohmann::json{{"type", "interval"}, {"completed", false}}));
    // Without a workout option, the summary's workout field is JSON null.
    const auto plain =
        quenta({"record", "--gps", track("plain.gpx", {{10, 5}}), "--speed", "max", "--json"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_TRUE(nlohmann::json::parse(plain.out)["workout"].is_null());
}

TEST_F(RecordCommandTest, ARaceAgainstAnEarlierRecordingTellsTheLag) {
    const auto first =
        quenta({"record", "--gps", track("fast.gpx", {{240, 5}}), "--speed", "max", "--json"});
    ASSERT_EQ(first.status, 0) << first.err;
    const auto uuid = nlohmann::json::parse(first.out)["uuid"].get<std::string>();

    // Slower over the same 1.2 km: 300 s instead of 240 s.
    const auto gps = track("slow.gpx", {{400, 4}});
    // At 4 m/s, 400 fixes would cover about 1.6 km. The race instead ends the recording at the
    // earlier run's 1.19 km. This pace reaches that distance after about 299 s against the rival's
    // 239 s. Hence the two are level in distance, 60 s apart in time, and kmDistance is near 1.2.
    const auto race = quenta({"record", "--gps", gps, "--speed", "max", "--race", uuid, "--json"});
    ASSERT_EQ(race.status, 0) << race.err;
    const auto workout = nlohmann::json::parse(race.out)["workout"];
    EXPECT_EQ(workout["type"], "race");
    EXPECT_EQ(workout["completed"], true);
    // Level at the end; the user's elapsed time is 60 s longer than the track's.
    EXPECT_NEAR(workout["aheadByDistance"].get<double>(), 0, 0.01) << workout.dump();
    EXPECT_NEAR(workout["aheadByTime"].get<double>(), 60, 2) << workout.dump();
    EXPECT_NEAR(nlohmann::json::parse(race.out)["kmDistance"].get<double>(), 1.2, 0.03);

    const auto again = quenta(
        {"record", "--gps", gps, "--speed", "max", "--race", uuid, "--ahead", "30", "--json"});
    // --ahead 30 is accepted alongside --race, and the workout is still a race.
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(nlohmann::json::parse(again.out)["workout"]["type"], "race");
}

TEST_F(RecordCommandTest, RefusesWorkoutsThatContradictOrDoNotExist) {
    const auto gps = track("short.gpx", {{10, 5}});
    struct Case {
        std::vector<std::string> words;
        const char* message;
    };
    // The lower-case name differs from a stored training only in case and is still refused, so
    // names must match exactly. The refusal lists every training of the profile, quoted as stored,
    // trailing space included.
    const Case cases[] = {
        {{"--goal-distance", "5", "--goal-time", "600"}, "choose one workout"},
        {{"--interval", "hills", "--race", "x"}, "choose one workout"},
        {{"--ahead", "30"}, "--ahead goes with --race"},
        {{"--goal-distance", "0"}, "--goal-distance needs kilometres above 0"},
        {{"--goal-distance", "nan"}, "--goal-distance needs kilometres above 0"},
        {{"--goal-time", "1.5"}, "--goal-time needs whole seconds above 0"},
        {{"--interval", "hills"},
         "no interval training 'hills'; the profile has: 'Pace Changes Every 0.5 Mile ' "
         "'Alternating Pace Every 1 Min' 'Sports Conditioning'"},
        {{"--interval", "alternating pace every 1 min"}, "no interval training"},
        {{"--race", "not-a-uuid"}, "no finished activity not-a-uuid"},
        {{"--race", "x", "--ahead", "-5"}, "--ahead needs whole seconds"},
    };
    for (const auto& c : cases) {
        // Each case lists only its workout options; this prefix makes the run otherwise valid, so
        // the refusal can only come from those options.
        std::vector<std::string> words = {"record", "--gps", gps, "--speed", "max"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        const auto result = quenta(words);
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_EQ(quenta({"history", "--json"}).out, "[]\n") << "nothing was recorded";
}

// A single fix gives nothing to save. The command exits 1, the status for a run that fails, not
// the 2 used for refused options.
TEST_F(RecordCommandTest, ATrackWithoutAGoodFixRecordsNothing) {
    const auto result = quenta({"record", "--gps", track("one.gpx", {{1, 5}}), "--speed", "max"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("nothing was recorded"), std::string::npos) << result.err;
}

// The real program recording, and the read end of its standard output, open until it has ended
// (so that its progress lines never meet a closed pipe).
struct RunningRecording {
    // The forked process id; it stays -1 when the pipe could not be made.
    pid_t child = -1;
    // The last sample count read from the progress lines.
    int reported = 0;
    // The read end of the child's standard output pipe.
    int output = -1;
    // Sends `signal` and waits for the program to end; returns its wait status.
    int end(int signal) {
        kill(child, signal);
        int status = 0;
        // waitpid reaps the child, so its status can be read with WIFSIGNALED or WIFEXITED.
        waitpid(child, &status, 0);
        close(output);
        return status;
    }
};

// Starts the real program recording a long track and reads its progress until it has stored
// `samples` samples.
RunningRecording startRecordingUntil(const std::string& gps, const std::string& directory,
                                     int samples) {
    int output[2];
    // The default-built value carries child -1, which the callers' ASSERT_GT stops on.
    if (pipe(output) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        // Only standard output goes to the pipe; standard error stays the test's own.
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        const std::string binary = std::string(QUENTA_BINARY_DIR) + "/quenta";
        execl(binary.c_str(), binary.c_str(), "record", "--gps", gps.c_str(), "--speed", "20",
              "--data-dir", directory.c_str(), static_cast<char*>(nullptr));
        // _exit(127) runs only if execl failed. It ends the child without the parent's atexit
        // handlers or a second flush of the copied stdio buffers.
        _exit(127);
    }
    // With the parent's copy of the write end closed, read returns 0 once the child ends, instead
    // of blocking forever.
    close(output[1]);
    // Progress lines end in a carriage return and carry the stored sample count.
    std::string line;
    int reported = 0;
    char c;
    // Reads byte by byte. It stops at the requested count, at end of file or a read error, or at
    // once if fork failed.
    while (child > 0 && reported < samples && read(output[0], &c, 1) == 1) {
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        // For a line holding "61 samples", at points to the space before "samples". rfind finds
        // the space before "61", and stoi reads 61 from "61 samples".
        if (const auto at = line.find(" samples"); at != std::string::npos) {
            reported = std::stoi(line.substr(line.rfind(' ', at - 1) + 1));
        }
        line.clear();
    }
    // The read end stays open and passes to the caller, so the child can keep writing progress
    // until end() closes it.
    return {child, reported, output[0]};
}

// The real program, killed without warning in the middle of a recording, then started again.
TEST_F(RecordCommandTest, ARecordingKilledMidwayIsOfferedAgainWithEverySampleItSaved) {
    // 1200 fixes at 3 m/s last long enough to still be recording when 60 samples have been
    // reported.
    const auto gps = track("long.gpx", {{1200, 3}});
    auto recording = startRecordingUntil(gps, directory, 60);
    ASSERT_GT(recording.child, 0);
    const int reported = recording.reported;
    // SIGKILL cannot be caught, so the program gets no chance to finish the recording; WIFSIGNALED
    // confirms it died by the signal.
    const int status = recording.end(SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(reported, 60) << "the recording did not get going";

    const auto again =
        quenta({"record", "--gps", track("next.gpx", {{20, 5}}), "--speed", "max", "--json"});
    ASSERT_EQ(again.status, 0) << again.err;
    const auto at = again.err.find("was left unfinished (");
    ASSERT_NE(at, std::string::npos) << again.err;
    // The count follows the opening parenthesis. It must be at least what the killed run reported,
    // so no counted sample was lost.
    const int kept = std::stoi(again.err.substr(at + std::string("was left unfinished (").size()));
    EXPECT_GE(kept, reported);
}

// Stopping the program (SIGTERM, as a service manager or a shutdown does) keeps the recording:
// it is saved with what was stored, and nothing is left unfinished for the next start.
TEST_F(RecordCommandTest, ARecordingTerminatedMidwayIsSavedWithEverySample) {
    const auto gps = track("long.gpx", {{1200, 3}});
    auto recording = startRecordingUntil(gps, directory, 60);
    ASSERT_GT(recording.child, 0);
    const int reported = recording.reported;
    // Unlike SIGKILL, SIGTERM must lead to an ordinary exit with status 0.
    const int status = recording.end(SIGTERM);
    ASSERT_TRUE(WIFEXITED(status)) << "the program ends in order";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_GE(reported, 60) << "the recording did not get going";

    const auto again =
        quenta({"record", "--gps", track("next.gpx", {{20, 5}}), "--speed", "max", "--json"});
    ASSERT_EQ(again.status, 0) << again.err;
    // No unfinished recording is offered on the next start.
    EXPECT_EQ(again.err.find("was left unfinished"), std::string::npos) << again.err;
    const auto history = quenta({"history", "--json"});
    ASSERT_EQ(history.status, 0) << history.err;
    // Two activities: the one saved on SIGTERM and the short one recorded just now.
    EXPECT_EQ(nlohmann::json::parse(history.out).size(), 2u) << history.out;
}

}  // namespace
