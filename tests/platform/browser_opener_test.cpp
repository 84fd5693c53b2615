/*
 * Tests finding and running a desktop browser opener. The fixture writes a fake xdg-open shell
 * script into its own bin directory that records the arguments it receives. The tests check when
 * an opener is found and that an address reaches it unchanged as a single argument.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/browser_opener.h"
#include "platform/test_environment.h"

namespace {

class BrowserOpenerTest : public testing::Test {
  protected:
    BrowserOpenerTest() {
        std::filesystem::create_directory(bin);
        // Writes how many arguments it got and each on a line, then moves the file in place so
        // that the test never reads half of it.
        std::ofstream script(opener);
        script << "#!/bin/sh\n"
                  "{ echo \"$#\"; for word in \"$@\"; do echo \"$word\"; done; } > \""
               << (directory / "args.tmp").string() << "\"\nmv \""
               << (directory / "args.tmp").string() << "\" \"" << (directory / "args").string()
               << "\"\n";
        script.close();
        // owner_all gives the owner read, write and execute rights, which makes the script
        // runnable.
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    }
    ~BrowserOpenerTest() override { std::filesystem::remove_all(directory); }

    // What the fake opener was given; empty when it never ran within a few seconds.
    std::string argumentsSeen() const {
        const auto path = directory / "args";
        // Polls up to 500 times at 10 ms, about five seconds, then reads whatever exists.
        for (int attempt = 0; attempt < 500 && !std::filesystem::exists(path); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path directory = platform::makeTemporaryDirectory();
    std::filesystem::path bin = directory / "bin";
    std::filesystem::path opener = bin / "xdg-open";
};

TEST_F(BrowserOpenerTest, OpensOnlyInADesktopSessionWithAnOpenerOnThePath) {
    // The first search entry does not exist, so the opener is found only by moving on to the
    // second.
    const std::string path = "/nonexistent:" + bin.string();
    // An opener is found only when a display or Wayland name is given and non-empty and the search
    // path holds the script; an empty string counts as unset, and an empty search path finds
    // nothing.
    struct Case {
        const char* display;
        const char* wayland;
        std::string searchPath;
        bool opens;
    } const cases[] = {
        {":0", nullptr, path, true},
        {nullptr, "wayland-0", path, true},
        {nullptr, nullptr, path, false},
        {"", "", path, false},
        {":0", nullptr, "/nonexistent", false},
        {":0", nullptr, "", false},
    };
    for (const auto& c : cases) {
        const auto found =
            platform::desktopBrowserOpener(c.display, c.wayland, c.searchPath.c_str());
        EXPECT_EQ(found.has_value(), c.opens) << c.searchPath;
        // When found, the result is the script's full path.
        EXPECT_EQ(found.value_or(""), c.opens ? opener : "");
    }
}

TEST_F(BrowserOpenerTest, HandsTheAddressOverAsOneArgumentThatNoShellReads) {
    // The address holds a space, both kinds of quote, a semicolon followed by a command that would
    // create "ran", and a command substitution; a shell reading it would split it or run those
    // parts.
    const std::string url =
        "http://127.0.0.1:8080/?token=a b'c\"d;touch " + (directory / "ran").string() + "&$(id)";
    ASSERT_TRUE(platform::openInBrowser(opener, url));
    // Exactly one argument: the address as given.
    EXPECT_EQ(argumentsSeen(), "1\n" + url + "\n");
    // No file "ran" exists, so the touch inside the address never ran.
    EXPECT_FALSE(std::filesystem::exists(directory / "ran"));
}

TEST_F(BrowserOpenerTest, AnOpenerThatCannotRunIsReported) {
    // A path with no program behind it makes openInBrowser return false.
    EXPECT_FALSE(platform::openInBrowser(directory / "missing", "http://127.0.0.1:8080/"));
}

}  // namespace
