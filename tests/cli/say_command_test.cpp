/*
 * Runs the say command in this process against a fresh temporary data directory. With --print it
 * writes the clip names for the statistics given, or for a sample summary when none are given. It
 * refuses malformed statistics with status 2. Without --print it plays the clips through OpenAL.
 * The test forces the null output driver with environment variables and checks the log and
 * standard output.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "cli/command.h"
#include "platform/log.h"
#include "platform/test_environment.h"

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class SayCommandTest : public testing::Test {
protected:
    ~SayCommandTest() override { std::filesystem::remove_all(directory_); }

    Outcome say(std::vector<std::string> words) {
        // The command name and --data-dir go in front, so the test's statistics and options follow
        // them.
        words.insert(words.begin(), {"say", "--data-dir", directory_.string()});
        // Empty standard input; the say command reads nothing from it here.
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        const int status = cli::runQuenta(words, {in, out, err});
        return {status, out.str(), err.str()};
    }

    std::filesystem::path directory_ = platform::makeTemporaryDirectory();
};

TEST_F(SayCommandTest, PrintsTheClipsOfTheStatisticsGiven) {
    // Worked examples. time=1503 is 25 min 3 s, said as "20 5 minutes 3 second". clock=07:05 is
    // said digit by digit after the hour. pace=330 is 5 min 30 s per km. climbed=120 is "1 hundred
    // and 20".
    struct Case {
        std::vector<std::string> words;
        std::string clips;
    } const cases[] = {
        {{"distance=5.2", "time=1503"},
         "distance 5 point 2 kilometers space elapsed_time 20 5 minutes 3 second space\n"},
        {{"clock=07:05", "speed=11.4"},
         "clock 7 0 5 space average_speed 11 point 4 km_per_hr space\n"},
        {{"pace=330", "climbed=120"},
         "average_pace 5 minutes 30 second min_per_km space climbed 1 hundred and 20 meters "
         "space\n"},
    };
    for (const auto& c : cases) {
        auto words = c.words;
        words.push_back("--print");
        const auto result = say(words);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.clips);
    }
    // With no statistics, --print still gives a summary, one that starts with the distance clip.
    const auto sample = say({"--print"});
    EXPECT_EQ(sample.out.rfind("distance ", 0), 0u)
        << "a sample summary without statistics: " << sample.out;
}

TEST_F(SayCommandTest, RefusesWhatItCannotRead) {
    // Unknown names, missing values, out-of-range clock times, negative times and stray characters
    // all count as malformed. Each word must be named on standard error, and nothing printed.
    for (const char* word :
         {"speed=fast", "height=3", "distance", "clock=25:00", "clock=7", "time=-5", "pace=3x"}) {
        const auto result = say({word, "--print"});
        EXPECT_EQ(result.status, 2) << word;
        EXPECT_NE(result.err.find(word), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty()) << word;
    }
}

TEST_F(SayCommandTest, PlaysToTheEndOnADeviceWithoutSound) {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    ::setenv("ALSOFT_CONF", "/dev/null", 1);
    // The sink appends every log line, so the test can look for the null back end message.
    std::string logged;
    auto previous =
        platform::setLogSink([&](std::string_view line) { logged += std::string(line) + "\n"; });
    // Captures the process's real standard output, not the command's stream, since a clip that
    // fails to load shows up there.
    testing::internal::CaptureStdout();
    const auto result = say({"clock=00:00"});
    const std::string printed = testing::internal::GetCapturedStdout();
    // The previous sink comes back before any assertion, because the lambda refers to the local
    // string logged.
    platform::setLogSink(previous);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(logged.find("null back end"), std::string::npos) << logged;
    EXPECT_EQ(printed.find("MyGetOpenALAudioData"), std::string::npos)
        << "every clip loaded: " << printed;
}

}  // namespace
