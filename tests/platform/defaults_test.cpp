/*
 * Exercises Defaults, a typed key-value store kept in a JSON file. It covers lenient getters,
 * synchronize writing through a temporary file renamed into place, and damaged or oddly shaped
 * files being moved aside and reported. It also covers how stored reals convert to integers,
 * coalesced flushing, and skipping rewrites whose content is unchanged. Each fixture test works in
 * its own temporary directory and captures log lines.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <limits>
#include <sstream>

#include "platform/log.h"
#include "platform/test_environment.h"

using platform::Date;
using platform::Defaults;

namespace {

class DefaultsTest : public ::testing::Test {
protected:
    // The sink is swapped in the constructor, so lines logged while a Defaults loads in the test
    // body land in logged; the destructor restores the previous sink before deleting the
    // directory.
    DefaultsTest() {
        previousSink = platform::setLogSink([this](std::string_view line) { logged.emplace_back(line); });
    }
    ~DefaultsTest() override {
        platform::setLogSink(previousSink);
        std::filesystem::remove_all(directory);
    }

    std::filesystem::path directory = platform::makeTemporaryDirectory();
    std::filesystem::path file = directory / "defaults.json";
    std::vector<std::string> logged;
    platform::LogSink previousSink;
};

TEST_F(DefaultsTest, EveryTypeSurvivesARestart) {
    {
        Defaults defaults(file);
        defaults.setBool("isVLVersion", true);
        defaults.setInteger("launches", 42);
        defaults.setDouble("ratio", 0.25);
        defaults.setString("selected_profile", "ABC");
        defaults.setDate("lastLaunch", Date(1'700'000'123.5));
        defaults.setDictionary("config", {{"type", 2}, {"label", "5 km"}});
        // Only what synchronize writes reaches the file; closing the block ends this instance so
        // the next one reads the file afresh.
        ASSERT_TRUE(defaults.synchronize());
    }
    Defaults restarted(file);
    EXPECT_TRUE(restarted.loadError().empty());
    EXPECT_TRUE(restarted.boolForKey("isVLVersion"));
    EXPECT_EQ(restarted.integerForKey("launches"), 42);
    EXPECT_DOUBLE_EQ(restarted.doubleForKey("ratio"), 0.25);
    EXPECT_EQ(restarted.stringForKey("selected_profile"), "ABC");
    EXPECT_EQ(restarted.dateForKey("lastLaunch"), Date(1'700'000'123.5));
    ASSERT_TRUE(restarted.dictionaryForKey("config"));
    EXPECT_EQ((*restarted.dictionaryForKey("config"))["label"], "5 km");
}

TEST_F(DefaultsTest, MissingKeysAndOtherTypesReadLeniently) {
    Defaults defaults(file);
    EXPECT_FALSE(defaults.boolForKey("nothing"));
    EXPECT_EQ(defaults.integerForKey("nothing"), 0);
    EXPECT_FALSE(defaults.stringForKey("nothing"));
    EXPECT_FALSE(defaults.dateForKey("nothing"));
    // A string holding digits reads as an integer, and an integer reads as a bool and as its
    // decimal text.
    defaults.setString("count", "12");
    defaults.setInteger("flag", 1);
    EXPECT_EQ(defaults.integerForKey("count"), 12);
    EXPECT_TRUE(defaults.boolForKey("flag"));
    EXPECT_EQ(defaults.stringForKey("flag"), "1");
    EXPECT_FALSE(defaults.dateForKey("count")) << "only dates read as dates";
    defaults.removeObject("count");
    EXPECT_FALSE(defaults.hasKey("count"));
}

TEST_F(DefaultsTest, UnsavedChangesAreLostAndTheOldFileStays) {
    {
        Defaults defaults(file);
        defaults.setInteger("kept", 1);
        ASSERT_TRUE(defaults.synchronize());
        // The second value exists only in memory when this instance is destroyed, so the reopened
        // file still holds 1, and no temporary file is left beside it.
        defaults.setInteger("kept", 2);
    }
    EXPECT_EQ(Defaults(file).integerForKey("kept"), 1);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST_F(DefaultsTest, DamagedFileIsKeptAsideReportedAndNotOverwritten) {
    const std::string damaged = "{\"format\": 1, \"values\": {\"a\": ";
    std::ofstream(file) << damaged;
    Defaults defaults(file);
    EXPECT_NE(defaults.loadError().find("damaged"), std::string::npos);
    EXPECT_FALSE(defaults.hasKey("a"));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(".damaged-"), std::string::npos);

    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        // The damaged file is renamed beside the original with a .damaged- suffix; exactly one
        // such copy must exist, holding byte for byte what was written.
        if (entry.path().filename().string().find("defaults.json.damaged-") == 0) aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    std::stringstream kept;
    kept << std::ifstream(aside[0]).rdbuf();
    EXPECT_EQ(kept.str(), damaged);

    // After the failed load the store starts empty, and a synchronize writes a new file at the
    // original path.
    defaults.setInteger("fresh", 3);
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(Defaults(file).integerForKey("fresh"), 3);
}

TEST_F(DefaultsTest, WellFormedJsonOfAnotherShapeCountsAsDamaged) {
    // Each text parses as JSON but is not an object with an integer format: an array, a string,
    // null, a missing or a fractional format. Each is moved away like a damaged file, which frees
    // the path for the next iteration.
    for (const char* text : {"[1, 2, 3]", R"({"format": "1", "values": {}})",
                             R"({"format": null, "values": {}})", R"({"values": {}})",
                             R"({"format": 1.5, "values": {}})"}) {
        std::ofstream(file) << text;
        EXPECT_FALSE(Defaults(file).loadError().empty()) << text;
        EXPECT_FALSE(std::filesystem::exists(file)) << text;
    }
}

TEST_F(DefaultsTest, NumbersBeyondTheIntegersReadAsTheNearestOne) {
    const struct {
        const char* value;
        std::int64_t integer;
    } cases[] = {{"1e300", std::numeric_limits<std::int64_t>::max()},
                 {"-1e300", std::numeric_limits<std::int64_t>::min()},
                 {"\"nan\"", 0},
                 {"\"-inf\"", std::numeric_limits<std::int64_t>::min()},
                 {"-42.9", -42}};
    for (const auto& c : cases) {
        // Each case stores a value typed real: finite values out of range become the nearest int64
        // bound, "-inf" the lowest, "nan" zero, and -42.9 loses its fraction toward zero.
        std::ofstream(file) << R"({"format": 1, "values": {"n": {"type": "real", "value": )"
                            << c.value << "}}}";
        Defaults defaults(file);
        ASSERT_TRUE(defaults.loadError().empty()) << c.value;
        EXPECT_EQ(defaults.integerForKey("n"), c.integer) << c.value;
    }
}

TEST_F(DefaultsTest, FailedWriteIsReportedAndKeepsTheOldFile) {
    {
        Defaults defaults(file);
        defaults.setInteger("value", 1);
        ASSERT_TRUE(defaults.synchronize());
    }
    // The parent folder does not exist, so creating the file fails; synchronize returns false with
    // the reason in error, and the file written first keeps its value.
    Defaults unwritable(directory / "missing-folder" / "defaults.json");
    unwritable.setInteger("value", 2);
    std::string error;
    EXPECT_FALSE(unwritable.synchronize(&error));
    EXPECT_NE(error.find("cannot create"), std::string::npos);
    EXPECT_EQ(Defaults(file).integerForKey("value"), 1);
}

TEST(TestEnvironmentTest, ReloadReadsWhatWasSynchronized) {
    // TestEnvironment installs the environment that env() reaches; reloadDefaults makes it read
    // its defaults again from what synchronize wrote.
    platform::TestEnvironment test;
    auto& environment = platform::env();
    environment.defaults->setString("EMAIL_VALUE", "runner@example.org");
    ASSERT_TRUE(environment.defaults->synchronize());
    test.reloadDefaults();
    EXPECT_EQ(platform::env().defaults->stringForKey("EMAIL_VALUE"), "runner@example.org");
}

}  // namespace

namespace {

TEST_F(DefaultsTest, CoalescedFlushesWriteOncePerIntervalAndThePendingOneAtTheEnd) {
    {
        Defaults defaults(file);
        // An hour far outlasts the test, so only the first call and the call made while the
        // interval is zero write at once.
        defaults.setCoalesceInterval(std::chrono::hours(1));
        defaults.setInteger("tick", 1);
        defaults.synchronizeCoalesced();  // the first one writes at once
        EXPECT_FALSE(defaults.hasPendingWrite());
        EXPECT_EQ(Defaults(file).integerForKey("tick"), 1);

        defaults.setInteger("tick", 2);
        defaults.synchronizeCoalesced();
        EXPECT_TRUE(defaults.hasPendingWrite());
        EXPECT_EQ(Defaults(file).integerForKey("tick"), 1) << "within the interval nothing is written";

        defaults.setInteger("tick", 3);
        // With a zero interval the time since the last write always reaches it, so the pending
        // value 3 is written by this call.
        defaults.setCoalesceInterval(std::chrono::seconds(0));
        defaults.synchronizeCoalesced();  // past the interval: written
        EXPECT_FALSE(defaults.hasPendingWrite());
        EXPECT_EQ(Defaults(file).integerForKey("tick"), 3);

        defaults.setCoalesceInterval(std::chrono::hours(1));
        defaults.setInteger("tick", 4);
        defaults.synchronizeCoalesced();
        EXPECT_EQ(Defaults(file).integerForKey("tick"), 3);
    }
    // Destroying an instance with a pending coalesced write flushes it, so the reopened file holds
    // 4.
    EXPECT_EQ(Defaults(file).integerForKey("tick"), 4) << "the pending write is made at the end";
}

TEST_F(DefaultsTest, APlainSynchronizeWritesWhatACoalescedOneLeftPending) {
    Defaults defaults(file);
    defaults.setCoalesceInterval(std::chrono::hours(1));
    defaults.synchronizeCoalesced();
    defaults.setBool("flag", true);
    defaults.synchronizeCoalesced();
    ASSERT_TRUE(defaults.hasPendingWrite());
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_FALSE(defaults.hasPendingWrite());
    EXPECT_TRUE(Defaults(file).boolForKey("flag"));
}

}  // namespace

namespace {

// Returns the file's inode number, or 0 when stat fails, so the test can tell a file replaced by
// rename from one left in place.
ino_t inodeOf(const std::filesystem::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// Callers flush after every write, even of the value already stored (the current-profile choice
// is written on every read of the profile); such a flush must not rewrite and sync the file.
TEST_F(DefaultsTest, SynchronizeRewritesTheFileOnlyWhenItsContentChanges) {
    Defaults defaults(file);
    defaults.setString("profile", "A");
    ASSERT_TRUE(defaults.synchronize());
    const ino_t written = inodeOf(file);
    ASSERT_NE(written, 0u);

    // Storing the same value again leaves the serialized content equal, so nothing is renamed over
    // the file and its inode stays.
    defaults.setString("profile", "A");
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(inodeOf(file), written) << "same content: the file is left alone";

    defaults.setString("profile", "B");
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_NE(inodeOf(file), written) << "a new file is renamed over the old one";
    EXPECT_EQ(Defaults(file).stringForKey("profile"), "B");
}

}  // namespace
