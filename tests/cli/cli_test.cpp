/*
 * Tests the command-line front end by running cli::runQuenta in-process, with string streams for
 * input, output and error, then checking the exit status and the text written. The CliTest fixture
 * gives each test a fresh temporary data directory, which its destructor deletes. SessionTest
 * builds a cli::Session directly to check how --locale becomes the environment's locale.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/command.h"
#include "cli/session.h"
#include "platform/test_environment.h"

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Runs one command line with an empty standard input and returns the status together with all text
// written to each stream, so a test can check output without a terminal.
Outcome quenta(std::vector<std::string> words) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::runQuenta(words, {in, out, err});
    return {status, out.str(), err.str()};
}

class CliTest : public ::testing::Test {
protected:
    // Removing the directory in the destructor also cleans up when an ASSERT ends the test early.
    ~CliTest() override { std::filesystem::remove_all(directory); }
    std::filesystem::path directory = platform::makeTemporaryDirectory();
};

TEST_F(CliTest, InfoNamesTheChosenDataDirectory) {
    const auto result = quenta({"info", "--data-dir", directory.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("data directory: " + directory.string()), std::string::npos);
}

TEST_F(CliTest, NoCommandShowsInfoAndTheCommands) {
    const auto result = quenta({"--data-dir", directory.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("data directory:"), std::string::npos);
    EXPECT_NE(result.out.find("Commands:"), std::string::npos);
}

TEST_F(CliTest, MistakesAreReportedWithAFailingStatus) {
    // Usage mistakes must give status 2, and the message must name the offending word.
    const auto unknownCommand = quenta({"fly"});
    EXPECT_EQ(unknownCommand.status, 2);
    EXPECT_NE(unknownCommand.err.find("unknown command 'fly'"), std::string::npos);

    const auto unknownOption = quenta({"info", "--data-dir", directory.string(), "--colour"});
    EXPECT_EQ(unknownOption.status, 2);
    EXPECT_NE(unknownOption.err.find("unknown option --colour"), std::string::npos);
}

TEST_F(CliTest, EveryCommandHasHelp) {
    for (const auto& command : cli::commands()) {
        // Each registered command is run with only --help and no data directory; it must succeed
        // and print a usage line that names the command.
        const auto result = quenta({command.name, "--help"});
        EXPECT_EQ(result.status, 0);
        EXPECT_NE(result.out.find("usage: quenta " + command.name), std::string::npos) << command.name;
    }
}

}  // namespace

namespace {

TEST(SessionTest, TheLocaleOptionDecidesTheLocale) {
    const auto directory = platform::makeTemporaryDirectory();
    const struct {
        const char* option;
        const char* locale;
    } cases[] = {{"en_GB.UTF-8", "en_GB"}, {"de-DE", "de_DE"}, {"C", ""}};
    for (const auto& c : cases) {
        cli::Arguments arguments({"--data-dir", directory.string(), "--locale", c.option});
        std::ostringstream err;
        cli::Session session(arguments, err);
        ASSERT_TRUE(session.ok()) << err.str();
        EXPECT_EQ(session.environment().locale, c.locale) << c.option;
        // The address comparison checks that the session's environment is the very object
        // platform::env() returns, so code reading the global environment sees the chosen locale.
        EXPECT_EQ(&platform::env(), &session.environment());
    }
    // Removed by hand, since this test has no fixture destructor.
    std::filesystem::remove_all(directory);
}

}  // namespace
