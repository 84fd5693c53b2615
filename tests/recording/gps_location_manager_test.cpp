/*
 * Exercises the shared GPS location manager against the scripted location source of a test
 * environment. The fixture subscribes to the changed, switched-off and cancelled notifications,
 * keeps the name of each one posted and the payload of each location announced, and hands the
 * manager a writer that only collects what it would store. The tests cover how the service is
 * started, how fixes are rejected by the first-fix rule and the model-dependent accuracy limit,
 * how the previous fix is stored while recording, the battery and forced-update notifications,
 * failure logging, and one manager per environment.
 */
#include <gtest/gtest.h>

#include <any>

#include "platform/device_model.h"
#include "platform/log.h"
#include "platform/test_environment.h"
#include "recording/gps_location_manager.h"
#include "recording/gps_notifications.h"
#include "recording/gps_strength.h"

using platform::Location;

namespace {

// A record the manager only passes along by reference: an owner the test controls, under the
// type the manager expects.
template <class Record>
std::shared_ptr<Record> opaqueRecord(const std::shared_ptr<int>& owner) {
    // The aliasing constructor makes the record share `owner`'s control block while pointing at
    // its int, so it serves only as an identity to compare, and it expires once `owner` and every
    // copy are gone.
    return std::shared_ptr<Record>(owner, reinterpret_cast<Record*>(owner.get()));
}

// Keeps each call to the writer, in order, so a test can check what the manager stored and with
// which distance.
class CollectingWriter : public SMGPSSampleWriter {
  public:
    struct Sample {
        std::shared_ptr<SMActivity> activity;
        std::shared_ptr<SMTimedSegment> timedSegment;
        std::optional<Location> location;
        // The distance exactly as the manager passed it; the recording test shows it carries float
        // precision.
        double distance;
    };
    void addGPSDataToActivity(const std::shared_ptr<SMActivity>& activity,
                              const std::shared_ptr<SMTimedSegment>& timedSegment,
                              const std::optional<Location>& location, double distance) override {
        samples.push_back({activity, timedSegment, location, distance});
    }
    std::vector<Sample> samples;
};

class GPSLocationManagerTest : public ::testing::Test {
  protected:
    // Only the location-changed payload is cast to a Location, because the other two notifications
    // are compared by name alone.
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
        // Stored samples go to the collecting writer, so nothing reaches a real store.
        manager->setActivityDAO(writer);
    }

    // A fix `metres` north of a fixed start, far enough apart to pass the 3 m distance filter.
    Location fix(double metresNorth, double horizontalAccuracy = 5) {
        // About 111,250 m to a degree of latitude, so fix(10) lies near 52.0000899°. Every fix
        // takes the clock's current time, so two fixes built at the same time with the same
        // arguments compare equal.
        return Location{52.0 + metresNorth / 111'250.0, 5.0, 2.0, horizontalAccuracy, 8.0,
                        environment.clock().now()};
    }

    void setModel(const std::string& model) {
        // The accuracy threshold is read from this defaults key, so a change takes effect on the
        // next fix without rebuilding the manager.
        environment.environment().defaults->setString(platform::kDeviceModelKey, model);
    }

    // Declared first so it is built first: the source reference and the shared manager below both
    // need the environment to exist.
    platform::TestEnvironment environment;
    platform::ScriptedLocationSource& source = environment.locationSource();
    std::shared_ptr<SMGPSLocationManager> manager = SMGPSLocationManager::shared();
    std::shared_ptr<CollectingWriter> writer = std::make_shared<CollectingWriter>();
    std::vector<platform::ObserverToken> observers;
    std::vector<std::string> posted;
    std::vector<Location> announced;
};

// Building the fixture alone has to start the updates with the 3 m filter.
TEST_F(GPSLocationManagerTest, StartsTheServiceWithAThreeMetreFilterAndIsOnePerEnvironment) {
    EXPECT_TRUE(source.isUpdating());
    EXPECT_DOUBLE_EQ(source.distanceFilter(), 3.0);
    EXPECT_EQ(SMGPSLocationManager::shared(), manager);
    EXPECT_FALSE(manager->currentLocation());
    EXPECT_FALSE(manager->recording());
}

// Even a 1 m fix is dropped when it is the first, and it counts both as an update and as filtered.
// The second fix is accepted and announced, but nothing is saved because no recording is running.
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
    // Each row gives the threshold for a model, a value equal to it (accepted) and one just above
    // (rejected). Unknown models and the empty model fall back to 130.
    const Case cases[] = {
        {"iPhone1,2", 170, 170, 170.5},  {"iPhone2,1", 150, 150, 150.01},
        {"iPhone1,1", 130, 130, 130.01}, {"iPhone3,1", 130, 130, 130.01},
        {"", 130, 130, 130.01},
    };
    // Without this, the first rejected fix of the loop would come from the first-fix rule instead
    // of accuracy.
    source.sendLocation(fix(0));  // the always-rejected first fix
    double north = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        setModel(c.model);
        EXPECT_EQ(SMGPSStrength::minGPStrengthRequired(), c.threshold);
        const int filtered = manager->filteredUpdatedCount();
        // Each send moves 10 m further north, so consecutive fixes never sit within the source's 3
        // m filter.
        source.sendLocation(fix(north += 10, c.rejected));
        EXPECT_EQ(manager->filteredUpdatedCount(), filtered + 1);
        EXPECT_NE(manager->currentLocation(), fix(north, c.rejected));
        source.sendLocation(fix(north += 10, c.accepted));
        EXPECT_EQ(manager->filteredUpdatedCount(), filtered + 1);
        EXPECT_EQ(manager->currentLocation(), fix(north, c.accepted));
    }
    // One first fix plus two per case: 1 + 2 × 5 = 11.
    EXPECT_EQ(manager->locationUpdateCount(), 1 + 2 * static_cast<int>(std::size(cases)));
}

// Trace: 0 is dropped as first and 10 is accepted before recording. 25 stores 10 with the 15 m to
// it; 35 at 500 m accuracy is above every threshold; 45.5 stores 25 with 20.5 m; 60 comes after
// the stop. That leaves 2 samples, 6 updates, 2 filtered, and 4 announcements (10, 25, 45.5, 60).
TEST_F(GPSLocationManagerTest, StoresThePreviousFixWithTheDistanceToTheNewOneWhileRecording) {
    auto activityOwner = std::make_shared<int>(1);
    auto segmentOwner = std::make_shared<int>(2);
    const auto activity = opaqueRecord<SMActivity>(activityOwner);
    const auto segment = opaqueRecord<SMTimedSegment>(segmentOwner);

    source.sendLocation(fix(0));   // rejected: first
    source.sendLocation(fix(10));  // accepted, not recording
    manager->startGPSRecordingWithActivity(activity, segment);
    EXPECT_TRUE(manager->recording());
    source.sendLocation(fix(25));       // stores the fix at 10 m
    source.sendLocation(fix(35, 500));  // too poor: nothing stored
    source.sendLocation(fix(45.5));     // stores the fix at 25 m
    manager->stopGPSRecording();
    source.sendLocation(fix(60));  // not recording

    ASSERT_EQ(writer->samples.size(), 2u);
    EXPECT_EQ(writer->samples[0].location, fix(10));
    EXPECT_EQ(writer->samples[1].location, fix(25));
    for (const auto& sample : writer->samples) {
        EXPECT_EQ(sample.activity, activity);
        EXPECT_EQ(sample.timedSegment, segment);
    }
    // The expected distances are narrowed to float and widened back, matching the precision the
    // manager hands the writer.
    const float toSecond = static_cast<float>(fix(10).distanceFromLocation(fix(25)));
    const float toThird = static_cast<float>(fix(25).distanceFromLocation(fix(45.5)));
    EXPECT_EQ(writer->samples[0].distance, static_cast<double>(toSecond));
    EXPECT_EQ(writer->samples[1].distance, static_cast<double>(toThird));
    EXPECT_NEAR(writer->samples[1].distance, 20.5, 0.1);
    EXPECT_EQ(manager->dataPointsSaved(), 2);
    EXPECT_EQ(manager->locationUpdateCount(), 6);
    EXPECT_EQ(manager->filteredUpdatedCount(), 2);
    EXPECT_EQ(announced.size(), 4u);
}

// Recording starts before any fix, so the first accepted fix (10) has no earlier fix to store.
TEST_F(GPSLocationManagerTest,
       FirstAcceptedFixOfARecordingStoresNothingAndAGoneActivityNothingAtAll) {
    auto activityOwner = std::make_shared<int>(1);
    auto segmentOwner = std::make_shared<int>(2);
    manager->startGPSRecordingWithActivity(opaqueRecord<SMActivity>(activityOwner),
                                           opaqueRecord<SMTimedSegment>(segmentOwner));
    source.sendLocation(fix(0));
    source.sendLocation(fix(10));
    EXPECT_TRUE(writer->samples.empty());
    EXPECT_EQ(manager->dataPointsSaved(), 0);

    // The manager does not keep the activity alive; once it is gone there is nothing to add to.
    activityOwner.reset();
    // The activity has expired while its segment is still owned, so no sample is written, but the
    // fix is still accepted as current.
    source.sendLocation(fix(20));
    EXPECT_TRUE(writer->samples.empty());
    EXPECT_EQ(manager->dataPointsSaved(), 0);
    EXPECT_EQ(manager->currentLocation(), fix(20));
}

// The activity's owner also owns the segment, so both stay alive for the whole test.
TEST_F(GPSLocationManagerTest, KeepsUpdatesRunningWhileRecordingWhenTheBatteryRunsLow) {
    auto activityOwner = std::make_shared<int>(1);
    manager->startGPSRecordingWithActivity(opaqueRecord<SMActivity>(activityOwner),
                                           opaqueRecord<SMTimedSegment>(activityOwner));
    auto& notifications = *environment.environment().notifications;
    notifications.post(kMinimumBatteryLevelReachedNotification);
    EXPECT_TRUE(source.isUpdating());
    EXPECT_TRUE(posted.empty());

    // The recorder pauses first, then posts again: now the updates stop.
    manager->stopGPSRecording();
    notifications.post(kMinimumBatteryLevelReachedNotification);
    EXPECT_FALSE(source.isUpdating());
    // The switched-off notice is posted only when the updates are really stopped.
    EXPECT_EQ(posted, std::vector<std::string>{kGpsSwitchedOffNotification});

    notifications.post(kGpsSwitchedOnNotification);
    EXPECT_TRUE(source.isUpdating());
    // The initial start plus the restart.
    EXPECT_EQ(source.startCount(), 2);
}

// The manager stops and starts again, so one stop and two starts counting the fixture's own.
TEST_F(GPSLocationManagerTest, ForcedUpdateRestartsTheService) {
    environment.environment().notifications->post(kForceLocationUpdateNotification);
    EXPECT_TRUE(source.isUpdating());
    EXPECT_EQ(source.stopCount(), 1);
    EXPECT_EQ(source.startCount(), 2);
}

// An unknown-location failure is only logged, while a denied one is also announced as cancelled.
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
    // The previous sink is restored before checking, so later logging does not write into `lines`,
    // which lives on this stack frame.
    platform::setLogSink(previousSink);
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            "locationManager: didFailWithError; gpsd at localhost:2947 dropped the connection",
            "locationManager: didFailWithError; cannot open the NMEA device /dev/ttyS0: Permission "
            "denied"}));
}

// Uses no fixture, so the lifetime of each environment is under the test's control.
TEST(GPSLocationManagerLifeTest, ANewEnvironmentGetsANewManager) {
    std::weak_ptr<SMGPSLocationManager> first;
    {
        platform::TestEnvironment environment;
        first = SMGPSLocationManager::shared();
        // Though dropped as the first fix, it still counts as an update.
        environment.locationSource().sendLocation(Location{52, 5, 0, 5, -1, {}});
        EXPECT_EQ(first.lock()->locationUpdateCount(), 1);
    }
    platform::TestEnvironment environment;
    // The manager does not outlive its environment, and a new environment's manager starts from
    // zero with the service running.
    EXPECT_TRUE(first.expired());
    const auto second = SMGPSLocationManager::shared();
    EXPECT_EQ(second->locationUpdateCount(), 0);
    EXPECT_TRUE(environment.locationSource().isUpdating());
}

}  // namespace
