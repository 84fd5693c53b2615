#include <gtest/gtest.h>

#include <any>

#include "data/activity_dao.h"
#include "data/profile_dao.h"
#include "platform/device_model.h"
#include "platform/log.h"
#include "platform/test_environment.h"
#include "recording/gps_location_manager.h"
#include "recording/gps_notifications.h"
#include "recording/gps_strength.h"

using platform::Location;

namespace {

class GPSLocationManagerTest : public ::testing::Test {
  protected:
    GPSLocationManagerTest() {
        auto& notifications = *environment.environment().notifications;
        for (const char* name : {kLocationChangedNotification, kGpsSwitchedOffNotification,
                                 kLocationCancelledNotification}) {
            observers.push_back(
                notifications.addObserver(name, [this](const platform::Notification& n) {
                    posted.push_back(n.name);
                    if (n.name == kLocationChangedNotification)
                        announced.push_back(std::any_cast<Location>(n.object));
                }));
        }
        auto profile = SMProfileDAO().createProfileWithError();
        auto running = dao.createActivityTypeWithProfile(profile);
        dao.saveUpdates(nullptr);
        activity = dao.addActivityWithStartTime(environment.clock().now(), running);
        segment = dao.addTimedSegmentWithStartTime(environment.clock().now(), activity);
    }

    // A fix `metres` north of a fixed start, far enough apart to pass the 3 m distance filter.
    Location fix(double metresNorth, double horizontalAccuracy = 5) {
        return Location{52.0 + metresNorth / 111'250.0, 5.0, 2.0, horizontalAccuracy, 8.0,
                        environment.clock().now()};
    }

    void setModel(const std::string& model) {
        environment.environment().defaults->setString(platform::kDeviceModelKey, model);
    }

    platform::TestEnvironment environment;
    platform::ScriptedLocationSource& source = environment.locationSource();
    std::shared_ptr<SMGPSLocationManager> manager = SMGPSLocationManager::shared();
    SMActivityDAO dao;
    std::shared_ptr<SMActivity> activity;
    std::shared_ptr<SMTimedSegment> segment;
    std::vector<platform::ObserverToken> observers;
    std::vector<std::string> posted;
    std::vector<Location> announced;
};

TEST_F(GPSLocationManagerTest, StartsTheServiceWithAThreeMetreFilterAndIsOnePerEnvironment) {
    EXPECT_TRUE(source.isUpdating());
    EXPECT_DOUBLE_EQ(source.distanceFilter(), 3.0);
    EXPECT_EQ(SMGPSLocationManager::shared(), manager);
    EXPECT_FALSE(manager->currentLocation());
    EXPECT_FALSE(manager->recording());
}

TEST_F(GPSLocationManagerTest, RejectsTheFirstFixThenAcceptsAndAnnounces) {
    source.sendLocation(fix(0, 1));
    EXPECT_FALSE(manager->currentLocation());
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(manager->locationUpdateCount(), 1);
    EXPECT_EQ(manager->filteredUpdatedCount(), 1);

    source.sendLocation(fix(10, 1));
    ASSERT_TRUE(manager->currentLocation());
    EXPECT_EQ(*manager->currentLocation(), fix(10, 1));
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], fix(10, 1));
    EXPECT_EQ(manager->locationUpdateCount(), 2);
    EXPECT_EQ(manager->filteredUpdatedCount(), 1);
    EXPECT_EQ(manager->dataPointsSaved(), 0);
}

TEST_F(GPSLocationManagerTest, AccuracyThresholdDependsOnTheModelAndTheLimitItselfPasses) {
    struct Case {
        const char* model;
        int threshold;
        double accepted, rejected;
    };
    const Case cases[] = {
        {"iPhone1,2", 170, 170, 170.5},  {"iPhone2,1", 150, 150, 150.01},
        {"iPhone1,1", 130, 130, 130.01}, {"iPhone3,1", 130, 130, 130.01},
        {"", 130, 130, 130.01},
    };
    source.sendLocation(fix(0));  // the always-rejected first fix
    double north = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        setModel(c.model);
        EXPECT_EQ(SMGPSStrength::minGPStrengthRequired(), c.threshold);
        const int filtered = manager->filteredUpdatedCount();
        source.sendLocation(fix(north += 10, c.rejected));
        EXPECT_EQ(manager->filteredUpdatedCount(), filtered + 1);
        EXPECT_NE(manager->currentLocation(), fix(north, c.rejected));
        source.sendLocation(fix(north += 10, c.accepted));
        EXPECT_EQ(manager->filteredUpdatedCount(), filtered + 1);
        EXPECT_EQ(manager->currentLocation(), fix(north, c.accepted));
    }
    EXPECT_EQ(manager->locationUpdateCount(), 1 + 2 * static_cast<int>(std::size(cases)));
}

TEST_F(GPSLocationManagerTest, StoresThePreviousFixWithTheDistanceToTheNewOneWhileRecording) {
    const Location first = fix(0), second = fix(10);
    source.sendLocation(first);   // rejected: first
    source.sendLocation(second);  // accepted, not recording
    manager->startGPSRecordingWithActivity(activity, segment);
    EXPECT_TRUE(manager->recording());
    environment.clock().advance(1);
    const Location third = fix(25);
    source.sendLocation(third);  // stores the second fix
    environment.clock().advance(1);
    source.sendLocation(fix(35, 500));  // too poor: nothing stored
    const Location fifth = fix(45.5);
    source.sendLocation(fifth);  // stores the third fix
    manager->stopGPSRecording();
    source.sendLocation(fix(60));  // not recording

    const auto samples = dao.getOrderGPSDataForActivity(activity, true);
    ASSERT_EQ(samples.size(), 2u);
    const Location stored[] = {second, third};
    const Location next[] = {third, fifth};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(samples[i]->getCLLocation(), stored[i]);
        EXPECT_EQ(samples[i]->timecaptured(), stored[i].timestamp);
        EXPECT_EQ(samples[i]->timedSegment(), segment);
        // Narrowed to single precision, as the sample keeps it.
        EXPECT_EQ(samples[i]->distance(),
                  static_cast<double>(static_cast<float>(stored[i].distanceFromLocation(next[i]))));
    }
    EXPECT_NEAR(samples[1]->distance(), 20.5, 0.1);
    EXPECT_EQ(manager->dataPointsSaved(), 2);
    EXPECT_EQ(manager->locationUpdateCount(), 6);
    EXPECT_EQ(manager->filteredUpdatedCount(), 2);
    EXPECT_EQ(announced.size(), 4u);
}

TEST_F(GPSLocationManagerTest, FirstAcceptedFixOfARecordingStoresNothing) {
    manager->startGPSRecordingWithActivity(activity, segment);
    source.sendLocation(fix(0));
    source.sendLocation(fix(10));
    EXPECT_TRUE(dao.getOrderGPSDataForActivity(activity, true).empty());
    EXPECT_EQ(manager->dataPointsSaved(), 0);
    source.sendLocation(fix(20));
    EXPECT_EQ(dao.getOrderGPSDataForActivity(activity, true).size(), 1u);
    EXPECT_EQ(manager->dataPointsSaved(), 1);
}

TEST_F(GPSLocationManagerTest, KeepsUpdatesRunningWhileRecordingWhenTheBatteryRunsLow) {
    manager->startGPSRecordingWithActivity(activity, segment);
    auto& notifications = *environment.environment().notifications;
    notifications.post(kMinimumBatteryLevelReachedNotification);
    EXPECT_TRUE(source.isUpdating());
    EXPECT_TRUE(posted.empty());

    // The recorder pauses first, then posts again: now the updates stop.
    manager->stopGPSRecording();
    notifications.post(kMinimumBatteryLevelReachedNotification);
    EXPECT_FALSE(source.isUpdating());
    EXPECT_EQ(posted, std::vector<std::string>{kGpsSwitchedOffNotification});

    notifications.post(kGpsSwitchedOnNotification);
    EXPECT_TRUE(source.isUpdating());
    EXPECT_EQ(source.startCount(), 2);
}

TEST_F(GPSLocationManagerTest, ForcedUpdateRestartsTheService) {
    environment.environment().notifications->post(kForceLocationUpdateNotification);
    EXPECT_TRUE(source.isUpdating());
    EXPECT_EQ(source.stopCount(), 1);
    EXPECT_EQ(source.startCount(), 2);
}

TEST_F(GPSLocationManagerTest, DeniedAccessIsAnnouncedAndEveryFailureLogged) {
    std::vector<std::string> lines;
    auto previousSink =
        platform::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
    source.sendError(platform::kLocationErrorLocationUnknown,
                     "gpsd at localhost:2947 dropped the connection");
    EXPECT_TRUE(posted.empty());
    source.sendError(platform::kLocationErrorDenied,
                     "cannot open the NMEA device /dev/ttyS0: Permission denied");
    EXPECT_EQ(posted, std::vector<std::string>{kLocationCancelledNotification});
    platform::setLogSink(previousSink);
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            "locationManager: didFailWithError; gpsd at localhost:2947 dropped the connection",
            "locationManager: didFailWithError; cannot open the NMEA device /dev/ttyS0: Permission "
            "denied"}));
}

TEST(GPSLocationManagerLifeTest, ANewEnvironmentGetsANewManager) {
    std::weak_ptr<SMGPSLocationManager> first;
    {
        platform::TestEnvironment environment;
        first = SMGPSLocationManager::shared();
        environment.locationSource().sendLocation(Location{52, 5, 0, 5, -1, {}});
        EXPECT_EQ(first.lock()->locationUpdateCount(), 1);
    }
    platform::TestEnvironment environment;
    EXPECT_TRUE(first.expired());
    const auto second = SMGPSLocationManager::shared();
    EXPECT_EQ(second->locationUpdateCount(), 0);
    EXPECT_TRUE(environment.locationSource().isUpdating());
}

}  // namespace
