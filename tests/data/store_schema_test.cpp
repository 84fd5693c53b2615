/*
 * Checks how SMCoreDataContext handles store files it did not create. An older fixture file is
 * upgraded in place and keeps its records. A file that is not a database, or whose user_version
 * marks a newer version, is reported through storeOpenError, logged, and left byte-for-byte as it
 * was. The fixture sends platform log lines into `logged` and restores the previous sink
 * afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "damaged_store.h"
#include "data/activity_dao.h"
#include "data/core_data_context.h"
#include "data/profile_dao.h"
#include "platform/log.h"
#include "store_test_support.h"
#include "test_paths.h"

namespace {

using data_test::fileBytes;
using data_test::StoreTest;

class StoreSchemaTest : public StoreTest {
protected:
    // The sink captures `this`, so it must be replaced before the fixture is destroyed; TearDown
    // does that.
    void SetUp() override {
        previousSink = platform::setLogSink(
            [this](std::string_view line) { logged += std::string(line) + "\n"; });
    }
    void TearDown() override { platform::setLogSink(previousSink); }

    std::string logged;
    platform::LogSink previousSink;
};

TEST_F(StoreSchemaTest, OlderStoreIsUpgradedInPlaceWithItsRecords) {
    // The version-1 fixture is copied into place before the store is first opened, so that opening
    // upgrades it.
    std::filesystem::copy_file(std::filesystem::path(QUENTA_TEST_FIXTURES) / "store-v1.sqlite",
                               storeFile());
    ASSERT_EQ(SMCoreDataContext::storeOpenError(), "");

    SMActivityDAO dao;
    auto profile = SMProfileDAO().getCurrentProfileWithError();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->email(), "old@example.org");
    auto activities = dao.getActivitiesListWithProfile(profile, false);
    ASSERT_EQ(activities.size(), 1u);
    EXPECT_EQ(activities[0]->label(), "Old run");
    auto samples = dao.getOrderGPSDataForActivity(activities[0], true);
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_DOUBLE_EQ(samples[1]->latitude(), 47.0009);
    // The column that version 1 lacked reads as 0 for the old rows.
    EXPECT_DOUBLE_EQ(samples[1]->distance(), 0.0) << "the new column starts empty";

    // New records get fresh IDs after the old ones, and the new column is written.
    auto segment = activities[0]->timedSegments().at(0);
    auto added = dao.addGPSDataToActivity(
        activities[0], segment, platform::Location{47.1, 8, 0, 5, 5, platform::Date(1)}, 7);
    // A new record's ID must come after the highest old ID.
    EXPECT_GT(added->objectID(), samples[2]->objectID());
    SQLite::Database raw(storeFile().string(), SQLite::OPEN_READONLY);
    // user_version equal to kSchemaVersion shows that the upgrade was written to the file. There
    // are 4 rows: the 3 old samples plus the one just added.
    EXPECT_EQ(raw.execAndGet("PRAGMA user_version").getInt(), data::ObjectStore::kSchemaVersion);
    EXPECT_EQ(raw.execAndGet("SELECT COUNT(*) FROM SMGPSData").getInt(), 4);
    EXPECT_DOUBLE_EQ(raw.execAndGet("SELECT distance FROM SMGPSData WHERE id = " +
                                    std::to_string(added->objectID()))
                         .getDouble(),
                     7.0);
}

TEST_F(StoreSchemaTest, UnusableFileIsReportedAndLeftExactlyAsItWas) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    };
    // Each case builds a bad file and names the words its error must contain.
    const std::vector<Case> cases = {
        {"not a database",
         [](const std::filesystem::path& file) { std::ofstream(file) << std::string(8192, 'x'); },
         "not a database"},
        {"written by a newer version",
         [](const std::filesystem::path& file) {
             // A valid database holding one profile row and user_version 99; the store must refuse
             // it with a "newer version" reason instead of changing it.
             SQLite::Database database(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
             database.exec("CREATE TABLE SMProfile (id INTEGER PRIMARY KEY, email TEXT)");
             database.exec("INSERT INTO SMProfile (email) VALUES ('kept@example.org')");
             database.exec("PRAGMA user_version = 99");
         },
         "newer version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh TestEnvironment per case gives each case its own data directory, and `logged` is
        // cleared so the log check sees only this case.
        platform::TestEnvironment fresh;
        logged.clear();
        const auto file = fresh.dataDirectory() / SMCoreDataContext::kStoreFileName;
        c.make(file);
        const std::string before = fileBytes(file);

        const std::string error = SMCoreDataContext::storeOpenError();
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(logged.find(error), std::string::npos) << "the reason is in the log";

        // Every later operation fails visibly, never in silence, and never touches the file.
        std::string saveError;
        // Both the save and the fetch must return the very same open error.
        auto profile = SMProfileDAO().createProfileWithError();
        EXPECT_FALSE(SMProfileDAO().saveUpdates(&saveError));
        EXPECT_EQ(saveError, error);
        std::string fetchError;
        EXPECT_TRUE(SMProfileDAO().getProfileListWithError(&fetchError).empty());
        EXPECT_EQ(fetchError, error);
        EXPECT_EQ(fileBytes(file), before);
        // No -wal file may appear beside the file.
        EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal"));
    }
}

TEST_F(StoreSchemaTest, MissingDataDirectoryIsReported) {
    const auto directory = environment.dataDirectory();
    // The data directory is cleared to get a "no data directory" error and set back at the end.
    // Failed EXPECTs do not return early, so the restore always runs.
    environment.environment().dataDirectory.clear();
    EXPECT_NE(SMCoreDataContext::storeOpenError().find("no data directory"), std::string::npos);
    std::string error;
    EXPECT_TRUE(SMProfileDAO().getProfileListWithError(&error).empty());
    EXPECT_FALSE(error.empty());
    environment.environment().dataDirectory = directory;
}

}  // namespace
