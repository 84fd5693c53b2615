/*
 * Maps workout type codes to their calculators and gives every calculator one shared way to end a
 * workout: the spoken announcement followed by the completion notification.
 */
#include "stats/workout_calculator.h"

#include "platform/environment.h"
#include "stats/custom_goal_real_time_stats.h"
#include "stats/interval_training_real_time_stats.h"
#include "stats/race_against_real_time_stats.h"
#include "stats/stats_notifications.h"
#include "voice/sound_player.h"

namespace stats {

std::shared_ptr<WorkoutCalculator> makeWorkoutCalculator(
    std::int64_t workoutType, const std::shared_ptr<SMRealTimeContext>& context) {
    switch (workoutType) {
        case kIntervalTrainingWorkout:
            return std::make_shared<SMIntervalTrainingRealTimeStats>(context);
        case kRaceAgainstWorkout:
            return std::make_shared<SMRaceAgainstRealTimeStats>(context);
        case kCustomGoalWorkout:
            return std::make_shared<SMCustomGoalRealTimeStats>(context);
        // Any other code yields null, so the hub runs with no workout calculator.
        default:
            return nullptr;
    }
}

void postWorkoutComplete() {
    platform::env().notifications->post(kWorkoutCompleteNotification);
}

void announceWorkoutComplete(SMSoundPlayer& soundPlayer) {
    soundPlayer.sayAction(voice::kActionWorkoutSummary);
    soundPlayer.sayAction(voice::kActionCompleted);
    // The notification comes last, after playback is requested, because its observers stop the
    // recording.
    soundPlayer.playFile();
    postWorkoutComplete();
}

}  // namespace stats
