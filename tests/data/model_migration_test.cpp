#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>

#include "data/activity_dao.h"
#include "data/model_migration_helper.h"
#include "data/profile_dao.h"
#include "store_test_support.h"

namespace {

using data_test::StoreTest;

class ModelMigrationTest : public StoreTest {
protected:
    // An activity of a new profile with samples `spacing` metres apart due north, stored with
    // the distances an older version left (none).
    std::shared_ptr<SMActivity> activityWithTrack(int samples, double spacing, bool softDeleted) {
        auto profile = SMProfileDAO().createProfileWithError();
        auto activity = dao.addActivityWithStartTime(platform::Date(1000), nullptr);
        activity->setParentProfile(profile);
        activity->setDeleted(softDeleted);
        auto segment = dao.addTimedSegmentWithStartTime(platform::Date(1000), activity);
        double latitude = 47.0;
        for (int i = 0; i < samples; ++i) {
            // Stored out of capture order, so the migration must sort them.
            const int step = samples - 1 - i;
            double lat2 = 0, lon2 = 0;
            GeographicLib::Geodesic::WGS84().Direct(latitude, 8.0, 0.0, spacing * step, lat2, lon2);
            dao.addGPSDataToActivity(activity, segment, platform::Location{lat2, lon2, 0, 5, 5, platform::Date(1000 + step)},
                                     -1);
        }
        return activity;
    }
    std::vector<double> distancesOf(const std::shared_ptr<SMActivity>& activity) {
        std::vector<double> result;
        for (const auto& sample : dao.getOrderGPSDataForActivity(activity, true)) result.push_back(sample->distance());
        return result;
    }

    SMActivityDAO dao;
};

TEST_F(ModelMigrationTest, SamplesGetTheDistanceFromTheSampleBeforeOnABackgroundThread) {
    auto shown = activityWithTrack(3, 100, false);
    auto hidden = activityWithTrack(3, 100, true);
    auto single = activityWithTrack(1, 100, false);

    SMModelMigrationHelper::migrateModelIfRequiredInBackground()->join();

    // The main context has the samples loaded and sees the new values at its next fetch.
    for (const auto& activity : {shown, hidden}) {
        auto distances = distancesOf(activity);
        ASSERT_EQ(distances.size(), 3u);
        EXPECT_DOUBLE_EQ(distances[0], 0.0);
        EXPECT_NEAR(distances[1], 100.0, 1e-3);
        EXPECT_NEAR(distances[2], 100.0, 1e-3);
    }
    EXPECT_EQ(distancesOf(single), (std::vector<double>{0.0}));
    environment.reloadDefaults();
    EXPECT_EQ(environment.environment().defaults->stringForKey(SMModelMigrationHelper::kMigratedKey), "YES");
}

TEST_F(ModelMigrationTest, NothingHappensOnceFlaggedWhateverTheValue) {
    for (const char* flag : {"YES", "NO", ""}) {
        auto activity = activityWithTrack(2, 50, false);
        environment.environment().defaults->setString(SMModelMigrationHelper::kMigratedKey, flag);
        SMModelMigrationHelper::migrateModelIfRequired();
        EXPECT_EQ(distancesOf(activity), (std::vector<double>{-1, -1})) << '"' << flag << '"';
    }
}

TEST_F(ModelMigrationTest, FailedSaveLeavesTheMigrationForTheNextLaunch) {
    auto activity = activityWithTrack(2, 50, false);
    {
        SQLite::Database blocker(storeFile().string(), SQLite::OPEN_READWRITE);
        blocker.exec("CREATE TRIGGER refuse BEFORE UPDATE ON SMGPSData BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
        SMModelMigrationHelper::migrateModelIfRequiredInBackground()->join();
        EXPECT_FALSE(environment.environment().defaults->hasKey(SMModelMigrationHelper::kMigratedKey));
        blocker.exec("DROP TRIGGER refuse");
    }
    SMModelMigrationHelper::migrateModelIfRequiredInBackground()->join();
    EXPECT_TRUE(environment.environment().defaults->hasKey(SMModelMigrationHelper::kMigratedKey));
    EXPECT_NEAR(distancesOf(activity).at(1), 50.0, 1e-3);
}

}  // namespace
