/*
 * Tests a once-per-store migration that gives each GPS sample the geodesic distance from the
 * sample captured before it. The fixture fakes an older store by emptying the store's marks table,
 * fakes a restart without settings by deleting the defaults file, and builds activities whose
 * samples are stored out of capture order with distance -1. The migration is marked done under
 * kMigratedKey in two places, the settings and the store, and the tests check when each mark stops
 * it, that it runs off the main thread, and that a failed save leaves it to run again.
 */
#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>

#include "data/activity_dao.h"
#include "data/model_migration_helper.h"
#include "data/profile_dao.h"
#include "data/store_schema.h"
#include "store_test_support.h"
#include "test_paths.h"

namespace {

using data_test::StoreTest;

class ModelMigrationTest : public StoreTest {
protected:
  // The store as a version that kept no mark in it left it: the distances are still to do.
  void forgetTheStoresMark() {
      // Called first so that the store file and its marks table exist; the raw connection opens
      // read-write without create and then deletes from that table.
      context();  // the store exists from here on
      SQLite::Database raw(storeFile().string(), SQLite::OPEN_READWRITE);
      // Removes every mark row, so the store no longer carries kMigratedKey and only the settings
      // can still say the migration is done.
      raw.exec(std::string("DELETE FROM ") + data::kStoreMarksTable);
  }
  std::optional<std::string> storesMark() {
      return context()->storeMark(SMModelMigrationHelper::kMigratedKey);
  }
  // A restart that finds the settings file gone.
  void loseTheSettingsFile() {
      // After the file is removed, reloadDefaults reads the settings afresh, so no settings flag
      // survives and only the store's mark can stop the migration.
      std::filesystem::remove(environment.environment().defaults->file());
      environment.reloadDefaults();
  }

    // An activity of a new profile with samples `spacing` metres apart due north, stored with
    // the distances an older version left (none).
    std::shared_ptr<SMActivity> activityWithTrack(int samples, double spacing, bool softDeleted) {
        // Each call makes its own profile, so activities from repeated calls in one test stay
        // apart.
        auto profile = SMProfileDAO().createProfileWithError();
        auto activity = dao.addActivityWithStartTime(platform::Date(1000), nullptr);
        activity->setParentProfile(profile);
        activity->setDeleted(softDeleted);
        auto segment = dao.addTimedSegmentWithStartTime(platform::Date(1000), activity);
        double latitude = 47.0;
        for (int i = 0; i < samples; ++i) {
            // Stored out of capture order, so the migration must sort them.
            const int step = samples - 1 - i;
            // Step counts down: with 3 samples, i = 0 gets step 2 (200 m north, time 1002) and i =
            // 2 gets step 0 (the start, time 1000).
            double lat2 = 0, lon2 = 0;
            // Azimuth 0 from 47°N 8°E gives a point exactly spacing × step metres due north, so
            // neighbouring samples in time are spacing metres apart.
            GeographicLib::Geodesic::WGS84().Direct(latitude, 8.0, 0.0, spacing * step, lat2, lon2);
            // The trailing -1 is the distance stored with the sample, the "no distance" value the
            // migration must replace.
            dao.addGPSDataToActivity(
                activity, segment,
                platform::Location{lat2, lon2, 0, 5, 5, platform::Date(1000 + step)}, -1);
        }
        return activity;
    }
    // Reads distances in the order the DAO returns the samples, which the tests compare as capture
    // order; -1 means not migrated.
    std::vector<double> distancesOf(const std::shared_ptr<SMActivity>& activity) {
        std::vector<double> result;
        for (const auto& sample : dao.getOrderGPSDataForActivity(activity, true))
            result.push_back(sample->distance());
        return result;
    }

    SMActivityDAO dao;
};

TEST_F(ModelMigrationTest, SamplesGetTheDistanceFromTheSampleBeforeOnABackgroundThread) {
    forgetTheStoresMark();
    auto shown = activityWithTrack(3, 100, false);
    auto hidden = activityWithTrack(3, 100, true);
    auto single = activityWithTrack(1, 100, false);

    // join waits for the background thread to finish, so the checks below see the completed
    // migration.
    SMModelMigrationHelper::migrateModelIfRequiredInBackground()->join();

    // The main context has the samples loaded and sees the new values at its next fetch.
    for (const auto& activity : {shown, hidden}) {
        auto distances = distancesOf(activity);
        ASSERT_EQ(distances.size(), 3u);
        // The first sample has no sample before it and gets 0; each later one is 100 m from the
        // one before, within a millimetre.
        EXPECT_DOUBLE_EQ(distances[0], 0.0);
        EXPECT_NEAR(distances[1], 100.0, 1e-3);
        EXPECT_NEAR(distances[2], 100.0, 1e-3);
    }
    // An activity with a single sample gets just the 0 of a first sample.
    EXPECT_EQ(distancesOf(single), (std::vector<double>{0.0}));
    // Rereading the settings shows the flag was written to the file, not only held in memory.
    environment.reloadDefaults();
    EXPECT_EQ(
        environment.environment().defaults->stringForKey(SMModelMigrationHelper::kMigratedKey),
        "YES");
}

TEST_F(ModelMigrationTest, NothingHappensOnceFlaggedWhateverTheValue) {
    forgetTheStoresMark();
    // The presence of the key, not its value, decides, so even NO or an empty value stops the
    // migration.
    for (const char* flag : {"YES", "NO", ""}) {
        // A new activity each round keeps one round's result from affecting the next.
        auto activity = activityWithTrack(2, 50, false);
        environment.environment().defaults->setString(SMModelMigrationHelper::kMigratedKey, flag);
        SMModelMigrationHelper::migrateModelIfRequired();
        EXPECT_EQ(distancesOf(activity), (std::vector<double>{-1, -1})) << '"' << flag << '"';
    }
}

TEST_F(ModelMigrationTest, FailedSaveLeavesTheMigrationForTheNextLaunch) {
    forgetTheStoresMark();
    auto activity = activityWithTrack(2, 50, false);
    {
        SQLite::Database blocker(storeFile().string(), SQLite::OPEN_READWRITE);
        // The trigger aborts every UPDATE on SMGPSData, so the migration's save fails and the flag
        // must not be set.
        blocker.exec(
            "CREATE TRIGGER refuse BEFORE UPDATE ON SMGPSData BEGIN SELECT RAISE(ABORT, 'disk says "
            "no'); END");
        SMModelMigrationHelper::migrateModelIfRequiredInBackground()->join();
        EXPECT_FALSE(
            environment.environment().defaults->hasKey(SMModelMigrationHelper::kMigratedKey));
        // The trigger is dropped before the blocking connection closes; the second run must then
        // succeed and set the flag.
        blocker.exec("DROP TRIGGER refuse");
    }
    SMModelMigrationHelper::migrateModelIfRequiredInBackground()->join();
    EXPECT_TRUE(environment.environment().defaults->hasKey(SMModelMigrationHelper::kMigratedKey));
    EXPECT_NEAR(distancesOf(activity).at(1), 50.0, 1e-3);
}

TEST_F(ModelMigrationTest, TheMarkLivesWithTheStoreSoALostSettingsFileRunsNothingAgain) {
    forgetTheStoresMark();
    auto activity = activityWithTrack(3, 100, false);
    SMModelMigrationHelper::migrateModelIfRequired();
    ASSERT_NEAR(distancesOf(activity).at(2), 100.0, 1e-3);
    EXPECT_EQ(storesMark(), "YES");

    // Distances written since, as the recorder writes them, must survive the next launch.
    {
        SQLite::Database raw(storeFile().string(), SQLite::OPEN_READWRITE);
        // Every sample gets distance 7 and a bumped z_version, as recorded data would; a second
        // migration would overwrite these.
        raw.exec("UPDATE SMGPSData SET distance = 7, z_version = z_version + 1");
    }
    // The reset and the lost settings file together stand for a restart: only the store's mark
    // remains to stop the migration.
    context()->reset();
    loseTheSettingsFile();
    SMModelMigrationHelper::migrateModelIfRequired();
    // The activity is fetched anew rather than reusing the old object, so the distances checked
    // come from the store.
    const auto kept = dao.getOrderGPSDataForActivity(
        SMActivityDAO().getActivitiesListWithError(nullptr, true).at(0), true);
    ASSERT_EQ(kept.size(), 3u);
    for (const auto& sample : kept) EXPECT_EQ(sample->distance(), 7.0);
}

TEST_F(ModelMigrationTest, TheSettingsMarkOfAnOlderVersionStillCountsAndMovesIntoTheStore) {
    forgetTheStoresMark();
    auto activity = activityWithTrack(2, 50, false);
    // An older version left its mark only in the settings; it must still stop the migration and be
    // copied into the store.
    environment.environment().defaults->setString(SMModelMigrationHelper::kMigratedKey, "YES");
    SMModelMigrationHelper::migrateModelIfRequired();
    EXPECT_EQ(distancesOf(activity), (std::vector<double>{-1, -1}));
    EXPECT_EQ(storesMark(), "YES");

    // With the settings gone, the copied store mark alone keeps the distances untouched.
    loseTheSettingsFile();
    SMModelMigrationHelper::migrateModelIfRequired();
    EXPECT_EQ(distancesOf(activity), (std::vector<double>{-1, -1}));
}

TEST_F(ModelMigrationTest, AStoreMadeByThisVersionHasNothingToMigrate) {
    // No forgetTheStoresMark here: a store created by this version is marked from the start, so
    // the migration leaves -1 in place.
    auto activity = activityWithTrack(2, 50, false);
    EXPECT_EQ(storesMark(), "YES");
    SMModelMigrationHelper::migrateModelIfRequired();
    EXPECT_EQ(distancesOf(activity), (std::vector<double>{-1, -1}));
}

// Schema 1 had no distances, so its samples still need them; schema 2 stored the recorder's.
TEST_F(ModelMigrationTest, AnUpgradedStoreIsMarkedWhenEverySampleHasItsDistance) {
    // marked says whether opening the fixture already records the store's mark.
    struct Case {
        const char* fixture;
        bool marked;
    };
    for (const auto& c : {Case{"store-v1.sqlite", false}, Case{"store-v2.sqlite", true}}) {
        // A fresh environment per fixture, so the copied file is the store that
        // getSharedDataContext opens.
        platform::TestEnvironment fresh;
        const auto file = fresh.dataDirectory() / SMCoreDataContext::kStoreFileName;
        std::filesystem::copy_file(std::filesystem::path(QUENTA_TEST_FIXTURES) / c.fixture, file);
        auto store = SMCoreDataContext::getSharedDataContext();
        EXPECT_EQ(store->storeMark(SMModelMigrationHelper::kMigratedKey).has_value(), c.marked)
            << c.fixture;
        auto activity = dao.getActivitiesListWithError(nullptr, true).at(0);
        const auto before = distancesOf(activity);
        SMModelMigrationHelper::migrateModelIfRequired();
        const auto after = distancesOf(activity);
        ASSERT_GE(after.size(), 3u) << c.fixture;
        if (c.marked) {
            EXPECT_EQ(after, before) << c.fixture;
        } else {
            // The schema 1 fixture's second sample ends up about 100 m from the first, within a
            // metre.
            EXPECT_NEAR(after[1], 100.0, 1.0) << c.fixture;
        }
        // Whether it migrated or not, each store is marked afterwards.
        EXPECT_TRUE(store->storeMark(SMModelMigrationHelper::kMigratedKey)) << c.fixture;
    }
}

}  // namespace
