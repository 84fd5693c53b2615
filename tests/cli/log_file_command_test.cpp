/*
 * Runs the real quenta binary in a process of its own through QuentaProcess, because only that
 * process's standard error shows where diagnostics go. Each test records a short written track at
 * maximum speed. The tests check that a diagnostic line lands in quenta.log in the data directory
 * and not on standard error, unless --verbose echoes it there as well.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/test_environment.h"
#include "quenta_process.h"
#include "test_track.h"

namespace {

// The real program, for what only its own standard error shows.
class LogFileCommandTest : public testing::Test {
  protected:
    ~LogFileCommandTest() override { std::filesystem::remove_all(directory); }

    cli_test::Outcome record(std::vector<std::string> extra) {
        // The track that writeTrack creates is the --gps source, and the test's extra words go
        // after the data directory.
        std::vector<std::string> words{
            "record",          "--gps", cli_test::writeTrack(directory / "short.gpx", {{20, 3}}),
            "--speed",         "max",   "--data-dir",
            directory.string()};
        words.insert(words.end(), extra.begin(), extra.end());
        // finish reads both pipes until they close and waits for the process, so the log file is
        // complete before logText reads it.
        return cli_test::QuentaProcess(words).finish();
    }

    std::string logText() const {
        std::ifstream file(directory / "quenta.log");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path directory = platform::makeTemporaryDirectory();
};

// Part of a diagnostic line that a recording must write to the log; the tests search only for this
// text.
constexpr const char* kDiagnostic = "profile label is:";

TEST_F(LogFileCommandTest, DiagnosticsGoToTheLogFileNotToTheTerminal) {
    const auto result = record({});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err.find(kDiagnostic), std::string::npos) << result.err;
    EXPECT_NE(logText().find(kDiagnostic), std::string::npos) << logText();
    EXPECT_NE(result.out.find("saved "), std::string::npos) << result.out;
}

TEST_F(LogFileCommandTest, VerboseAlsoEchoesTheLogOnStandardError) {
    const auto result = record({"--verbose"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find(kDiagnostic), std::string::npos) << result.err;
    EXPECT_NE(logText().find(kDiagnostic), std::string::npos) << logText();
}

}  // namespace
