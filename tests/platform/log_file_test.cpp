/*
 * Checks LogFile, which appends to a file across runs. Given a byte bound and a count, it moves
 * the full file to numbered copies, .1 being the newer and .2 the older, and keeps no more copies
 * than the count. It also checks the process-wide log: setLogFile sends stamped lines to the file
 * and optionally echoes them to a stream, while an installed sink still receives the bare text.
 * setLogSink returns the sink it replaces, and each test puts that sink back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "platform/log_file.h"
#include "platform/test_environment.h"

namespace {

std::string contents(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class LogFileTest : public testing::Test {
  protected:
    // Each test gets a fresh temporary directory, which the destructor removes with all its files.
    ~LogFileTest() override { std::filesystem::remove_all(directory); }

    std::filesystem::path directory = platform::makeTemporaryDirectory();
    std::filesystem::path path = directory / "quenta.log";
};

TEST_F(LogFileTest, AppendsToWhatAnEarlierRunWrote) {
    platform::LogFile(path).write("first run\n");
    platform::LogFile(path).write("second run\n");
    EXPECT_EQ(contents(path), "first run\nsecond run\n");
}

TEST_F(LogFileTest, RotationKeepsTheNewestLinesWithinTheBound) {
    constexpr std::uintmax_t maxBytes = 100;
    platform::LogFile log(path, maxBytes, 2);
    for (int number = 0; number < 100; ++number) {
        char line[16];
        std::snprintf(line, sizeof line, "line %03d\n", number);
        log.write(line);
    }
    std::uintmax_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        EXPECT_LE(entry.file_size(), maxBytes) << entry.path();
        total += entry.file_size();
    }
    // The current file plus two rotated copies, each at most 100 bytes, limit the total to 300
    // bytes.
    EXPECT_LE(total, 3 * maxBytes);
    EXPECT_FALSE(std::filesystem::exists(directory / "quenta.log.3"));
    // Oldest to newest, the kept files hold the last lines written, none missing.
    std::istringstream kept(contents(directory / "quenta.log.2") +
                            contents(directory / "quenta.log.1") + contents(path));
    std::vector<int> numbers;
    // Each line reads as the word "line" followed by a number. Joined from oldest to newest, the
    // numbers must run without gaps up to 99, so rotation loses no line between kept files.
    for (std::string word, number; kept >> word >> number;) numbers.push_back(std::stoi(number));
    ASSERT_GE(numbers.size(), 3u);
    EXPECT_EQ(numbers.back(), 99);
    for (std::size_t index = 1; index < numbers.size(); ++index) {
        EXPECT_EQ(numbers[index], numbers[index - 1] + 1);
    }
}

TEST_F(LogFileTest, ALineLongerThanTheBoundStillGoesInWhole) {
    platform::LogFile log(path, 10, 1);
    log.write("short\n");
    const std::string longLine(40, 'x');
    log.write(longLine);
    // With a bound of 10, writing 40 bytes moves "short\n" to .1 and then writes the long line
    // whole, so one write can exceed the bound.
    EXPECT_EQ(contents(path), longLine);
    EXPECT_EQ(contents(directory / "quenta.log.1"), "short\n");
}

TEST_F(LogFileTest, AFileThatCannotBeWrittenSaysSo) {
    // A directory where the file should be: no user's rights make that writable.
    std::filesystem::create_directory(path);
    EXPECT_FALSE(platform::LogFile(path).write("lost?\n"));
}

TEST_F(LogFileTest, TheSystemLogWritesStampedLinesToTheFileAndEchoesThemWhenAsked) {
    // With the sink set to null, only the file and the echo stream receive lines; the earlier sink
    // is restored at the end.
    const auto previousSink = platform::setLogSink(nullptr);
    std::ostringstream echo;
    platform::setLogFile(std::make_shared<platform::LogFile>(path));
    platform::log("quiet line");
    platform::setLogFile(std::make_shared<platform::LogFile>(path), &echo);
    platform::log("echoed line");
    platform::setLogFile(nullptr);
    platform::setLogSink(previousSink);

    const std::string written = contents(path);
    EXPECT_NE(written.find(" quenta: quiet line\n"), std::string::npos) << written;
    EXPECT_NE(written.find(" quenta: echoed line\n"), std::string::npos) << written;
    EXPECT_EQ(echo.str().find("quiet line"), std::string::npos) << echo.str();
    EXPECT_NE(echo.str().find(" quenta: echoed line\n"), std::string::npos) << echo.str();
}

TEST_F(LogFileTest, AnInstalledSinkStillReadsTheLinesWhileAFileIsSet) {
    std::vector<std::string> lines;
    const auto previousSink =
        platform::setLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
    platform::setLogFile(std::make_shared<platform::LogFile>(path));
    platform::log("for the test");
    platform::setLogFile(nullptr);
    platform::setLogSink(previousSink);
    // The sink gets the text without the stamp or prefix that the file lines carry.
    EXPECT_EQ(lines, std::vector<std::string>{"for the test"});
}

}  // namespace
