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
        hub = std::make_shared<SMRealTimeActivityStats>(context);
        hub->resetStats();
        startActivity(*context);
        return *hub;
    }

    // Races against an earlier activity, the track.
    // An earlier activity of `duration` seconds and `kilometres`, started long before the race.
    std::shared_ptr<SMActivity> storedTrack(double duration, double kilometres) {
        auto track = dao.addActivityWithStartTime(trackStart, running);
        track->setDuration(duration);
        track->setKmDistance(kilometres);
        track->setState(4);
        return track;
    }

    // A track segment from `from` to `to` seconds after the track's start with a sample every
    // 30 s, each covering 100 m; the sample at `to` covers nothing.
    void storedSegment(const std::shared_ptr<SMActivity>& track, double from, double to) {
        auto trackSegment = dao.addTimedSegmentWithStartTime(trackAt(from), track);
        for (double t = from; t <= to; t += 30) {
            platform::Location fix{47.0, 8.5 + t * 1e-5, 400, 5, 10, trackAt(t)};
            dao.addGPSDataToActivity(track, trackSegment, fix, t < to ? 100 : 0);
        }
        trackSegment->setEndTime(trackAt(to));
        trackSegment->setState(4);
    }

    std::shared_ptr<SMWorkout> raceWorkout(const std::shared_ptr<SMActivity>& track,
                                           std::int64_t goalAheadSeconds) {
        auto workout = newWorkout(stats::kRaceAgainstWorkout);
        workoutDAO.createNewRaceAgainstWithParentWorkout(workout, "race", track, goalAheadSeconds);
        return workout;
    }

    platform::Date trackAt(double seconds) const {
        return trackStart.dateByAddingTimeInterval(seconds);
    }

    const platform::Date trackStart = at(-86400);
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
    std::shared_ptr<SMRealTimeActivityStats> hub;
    int workoutCompleteCount = 0;
    std::size_t heardClips = 0;
    platform::ObserverToken completions;
};

}  // namespace stats_test
