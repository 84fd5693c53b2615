#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/activity_dao.h"
#include "data/profile_dao.h"
#include "data/sm_defaults.h"
#include "platform/test_environment.h"
#include "recording/activity_recorder.h"
#include "recording/gps_location_manager.h"
#include "recording/recorder_notifications.h"
#include "voice/openal_manager.h"
#include "voice/profile_preference.h"

namespace recording_test {

// A first-start store (one profile with its default preferences and types), the shared GPS
// manager on the scripted source, and a recorder for a free run. Fixes go north from a fixed
// start, `north` metres so far, each at the clock's time.
class RecorderTest : public ::testing::Test {
  protected:
    RecorderTest() {
        for (const char* name :
             {kButtonStatsUpdateNotification, kCountDownTimerNotification,
              kCountDownTimerEndedNotification, kGoToActivityDetailScreenNotification,
              kIncompleteActivityFoundNotification}) {
            observers.push_back(environment.environment().notifications->addObserver(
                name, [this](const platform::Notification& n) {
                    posted.push_back(n.name);
                    if (n.name == kCountDownTimerNotification)
                        countDown.push_back(std::any_cast<int>(n.object));
                }));
        }
    }

    // A profile as a first start makes it; its first activity type (running).
    std::shared_ptr<SMActivityType> firstStartProfileType() {
        auto profile = SMProfileDAO().createProfileWithError();
        SMDefaults::loadProfileWithDefaults(profile);
        return dao.getActivityTypesListWithProfile(profile).front();
    }

    static void setPreference(const std::string& name, const std::string& value) {
        ASSERT_TRUE(voice::setCurrentProfilePreference(name, value));
    }

    std::shared_ptr<SMActivityRecorder> makeRecorder() {
        return SMActivityRecorder::initWithActivityConfig(
            SMActivityConfiguration(running, nullptr));
    }

    platform::Location fix(double metresNorth, double horizontalAccuracy = 5) {
        return platform::Location{52.0 + metresNorth / 111'250.0, 5.0, 2.0, horizontalAccuracy, 8.0,
                                  environment.clock().now()};
    }
    // A fix `metres` further on.
    void move(double metres = 10) {
        environment.locationSource().sendLocation(fix(north += metres));
    }
    // The manager drops the first fix of all; the second makes the recorder ready.
    void becomeReady() {
        move();
        move();
    }
    // Ready, then started without a countdown.
    void startRecording() {
        becomeReady();
        recorder->startStopButtonPressed();
        ASSERT_EQ(recorder->state(), SMActivityRecorder::kActivityStateRecording);
    }
    void advance(double seconds) { environment.loop().fastForwardBy(seconds); }

    // Names of the clips started on the silent output so far, in order.
    std::vector<std::string> spokenClips() {
        std::map<platform::AudioOutput::SourceId, std::string> names;
        for (const auto& [path, source] : SMOpenALManager::sharedAudioManager()->soundReferences())
            names[source] = std::filesystem::path(path).stem().string();
        std::vector<std::string> spoken;
        for (const auto& start : environment.audioOutput().starts())
            spoken.push_back(names[start.source]);
        return spoken;
    }

    // `count` clips spoken from the `from`th on (fewer when fewer were).
    std::vector<std::string> spokenClips(std::size_t from, std::size_t count) {
        const auto all = spokenClips();
        const auto begin = std::min(from, all.size());
        const auto end = std::min(from + count, all.size());
        return std::vector<std::string>(all.begin() + static_cast<long>(begin),
                                        all.begin() + static_cast<long>(end));
    }

    std::vector<std::shared_ptr<SMGPSData>> samples(const std::shared_ptr<SMActivity>& activity) {
        return dao.getOrderGPSDataForActivity(activity, true);
    }

    platform::TestEnvironment environment;
    SMActivityDAO dao;
    std::shared_ptr<SMActivityType> running = firstStartProfileType();
    std::vector<platform::ObserverToken> observers;
    std::vector<std::string> posted;
    std::vector<int> countDown;
    double north = 0;
    std::shared_ptr<SMGPSLocationManager> manager = SMGPSLocationManager::shared();
    std::shared_ptr<SMActivityRecorder> recorder = makeRecorder();
};

}  // namespace recording_test
