/*
 * Checks the process-wide test environment and its helpers: reset hooks on install and uninstall,
 * main-thread detection and removal of the data directory. It also covers per-thread dictionaries,
 * localization tables that answer only known string keys, and how the data directory is resolved
 * from an argument or environment variables.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/localization.h"
#include "platform/paths.h"
#include "platform/test_environment.h"
#include "platform/thread_dictionary.h"

namespace {

TEST(EnvironmentTest, InstallingRunsResetHooksSoNothingLeaksBetweenTests) {
    // Statics keep the hook registered once even if the test runs repeatedly in one process, and
    // the count is compared with its value before this run.
    static int resets = 0;
    static bool hookAdded = false;
    if (!hookAdded) {
        platform::Environment::addResetHook([] { ++resets; });
        hookAdded = true;
    }
    const int before = resets;
    {
        platform::TestEnvironment test;
        EXPECT_TRUE(platform::Environment::isInstalled());
        EXPECT_TRUE(platform::env().isMainThread());
        // On a thread other than the one that installed the environment, isMainThread answers
        // false.
        std::thread([] { EXPECT_FALSE(platform::env().isMainThread()); }).join();
    }
    EXPECT_FALSE(platform::Environment::isInstalled());
    EXPECT_EQ(resets, before + 2) << "once on install, once on uninstall";
}

TEST(EnvironmentTest, TestDataDirectoryIsRemovedAfterwards) {
    std::filesystem::path directory;
    {
        platform::TestEnvironment test;
        directory = test.dataDirectory();
        EXPECT_TRUE(std::filesystem::is_directory(directory));
    }
    EXPECT_FALSE(std::filesystem::exists(directory));
}

TEST(ThreadDictionaryTest, EachThreadHasItsOwn) {
    platform::ThreadDictionary::setThreadName("MAINTHREAD");
    platform::ThreadDictionary::current()["context"] = 1;
    std::thread([] {
        EXPECT_EQ(platform::ThreadDictionary::threadName(), "");
        EXPECT_EQ(platform::ThreadDictionary::current().count("context"), 0u);
    }).join();
    EXPECT_EQ(platform::ThreadDictionary::threadName(), "MAINTHREAD");
    // Clearing the main thread's dictionary keeps the context entry from reaching later tests on
    // this thread.
    platform::ThreadDictionary::current().clear();
}

TEST(LocalizationTest, KnownKeysGiveTheirTextAndUnknownOnesAnEmptyText) {
    const auto directory = platform::makeTemporaryDirectory();
    std::ofstream(directory / "en.json") << R"({"register.header": "Welcome", "broken": 5})";
    platform::Localization table(directory / "en.json");
    EXPECT_EQ(table.text("register.header"), "Welcome");
    EXPECT_EQ(table.text("no.such.key"), "");
    // A number under a key is not a text, so it reads as empty, just like an unknown key or a
    // missing file.
    EXPECT_EQ(table.text("broken"), "") << "only texts count";
    EXPECT_EQ(platform::Localization(directory / "missing.json").text("register.header"), "");
    std::filesystem::remove_all(directory);
}

TEST(PathsTest, DataDirectoryOptionWinsAndIsCreated) {
    const auto base = platform::makeTemporaryDirectory();
    const auto chosen = platform::resolveDataDirectory(base / "a" / "b");
    EXPECT_EQ(chosen, base / "a" / "b");
    EXPECT_TRUE(std::filesystem::is_directory(chosen));

    ::setenv("QUENTA_DATA_DIR", (base / "from-env").c_str(), 1);
    // QUENTA_DATA_DIR is used as the directory itself, while XDG_DATA_HOME, set only after the
    // first is removed, gets a quenta folder appended.
    EXPECT_EQ(platform::resolveDataDirectory(), base / "from-env");
    ::unsetenv("QUENTA_DATA_DIR");
    ::setenv("XDG_DATA_HOME", (base / "xdg").c_str(), 1);
    EXPECT_EQ(platform::resolveDataDirectory(), base / "xdg" / "quenta");
    ::unsetenv("XDG_DATA_HOME");

    std::ofstream(base / "file") << "x";
    // A path below a regular file cannot be created, and resolveDataDirectory signals that with an
    // empty path.
    EXPECT_TRUE(platform::resolveDataDirectory(base / "file" / "sub").empty()) << "cannot be created under a file";
    std::filesystem::remove_all(base);
}

}  // namespace
