#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/work_out_dao.h"
#include "platform/environment.h"
#include "stats/real_time_activity_stats.h"
#include "stats/stats_notifications.h"
#include "stats_test_support.h"
#include "voice/openal_manager.h"
#include "voice/sound_player.h"

namespace stats_test {

// A recording with a workout, driven pass by pass as the recorder would: the activity's stored
// totals are set before each pass, the spoken clips play out on the silent output, and every
// "WorkoutComplete" is counted.
class WorkoutTest : public StatsTest {
  protected:
    void SetUp() override {
        StatsTest::SetUp();
        setPreference("distance_unit", "1");
        environment.audioOutput().open();
        completions = environment.environment().notifications->addObserver(
            kWorkoutCompleteNotification, [this](const auto&) { ++workoutCompleteCount; });
    }

    std::shared_ptr<SMWorkout> newWorkout(std::int64_t type) {
        auto workout = workoutDAO.createNewWorkoutWithType(type);
        workout->setParentProfile(profile);
        return workout;
    }

    // A hub on a new context with `workout`, its activity started and loaded.
    SMRealTimeActivityStats& startRecording(const std::shared_ptr<SMWorkout>& workout) {
        context = makeContext(workout);
        hub = std::make_unique<SMRealTimeActivityStats>(context);
        hub->resetStats();
        startActivity(*context);
        return *hub;
    }

    // One pass of the hub with the totals the recorder stored after the previous one, then
    // whatever it said is played to the end.
    void passWith(double durationSeconds, double kilometres) {
        activity->setDuration(durationSeconds);
        activity->setKmDistance(kilometres);
        hub->triggerRecalculationOfStats();
        while (SMSoundPlayer::getSharedSoundPlayer()->playing())
            environment.loop().fastForwardBy(1);
    }

    // Names of the clips started so far, in order.
    std::vector<std::string> spokenClips() {
        std::map<platform::AudioOutput::SourceId, std::string> names;
        for (const auto& [path, source] :
             SMOpenALManager::sharedAudioManager()->soundReferences()) {
            names[source] = std::filesystem::path(path).stem().string();
        }
        std::vector<std::string> result;
        for (const auto& start : environment.audioOutput().starts()) {
            result.push_back(names[start.source]);
        }
        return result;
    }

    // The clips started since the previous call.
    std::vector<std::string> newlySpokenClips() {
        auto all = spokenClips();
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(heardClips),
                                       all.end());
        heardClips = all.size();
        return fresh;
    }

    SMWorkOutDAO workoutDAO;
    std::shared_ptr<SMRealTimeContext> context;
    std::unique_ptr<SMRealTimeActivityStats> hub;
    int workoutCompleteCount = 0;
    std::size_t heardClips = 0;
    platform::ObserverToken completions;
};

}  // namespace stats_test
