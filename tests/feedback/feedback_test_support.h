#pragma once

#include <memory>
#include <string>

#include "../stats/workout_test_support.h"
#include "data/sm_defaults.h"
#include "feedback/activity_audio_feedback.h"

namespace feedback_test {

// A profile in the store (kilometres), the shipped clips played on the silent output on manual
// time, and a scheduler driven the way a recorder drives it: by setting the context's state and
// the activity's totals and posting the recorder's and the hub's notifications.
class FeedbackTest : public stats_test::WorkoutTest {
  protected:
    // The profile's "audio_feedback" and "audio_feedback_elements".
    void configure(int setting, const std::string& elements = "5:6:2:1:0") {
        setPreference(SMDefaults::kAudioFeedback, std::to_string(setting));
        setPreference(SMDefaults::kAudioFeedbackElements, elements);
    }

    // A recorder's context, hub and scheduler, the context in `state` from the start and, unless
    // `withActivity` is false, holding a new activity with the totals given.
    void makeScheduler(std::int64_t state = 0, bool withActivity = true, double kmDistance = 0,
                       double duration = 0) {
        context = makeContext();
        if (withActivity) loadNewActivity(kmDistance, duration);
        context->updateActivityState(state);
        hub = std::make_shared<SMRealTimeActivityStats>(context);
        feedback = std::make_unique<SMActivityAudioFeedback>(context, hub);
    }

    // A new activity in the context, as the recorder starts one after a save.
    void loadNewActivity(double kmDistance = 0, double duration = 0) {
        activity = dao.addActivityWithStartTime(environment.clock().now(), running);
        segment = dao.addTimedSegmentWithStartTime(environment.clock().now(), activity);
        activity->setKmDistance(kmDistance);
        activity->setDuration(duration);
        context->loadWithActivity(activity, segment, std::nullopt);
    }

    void enterState(std::int64_t state) {
        context->updateActivityState(state);
        platform::env().notifications->post(kButtonStatsUpdateNotification);
    }

    // The activity's totals as the recorder copies them after a pass, then the hub's post.
    void progress(double kmDistance, double duration) {
        activity->setKmDistance(kmDistance);
        activity->setDuration(duration);
        platform::env().notifications->post(kActivityStatsUpdateNotification);
    }

    // Plays what is queued to its end; the clips started since the last call, as one line.
    std::string heard() {
        for (int second = 0; second < 600 && SMSoundPlayer::getSharedSoundPlayer()->playing();
             ++second) {
            environment.loop().fastForwardBy(1.0);
        }
        std::string line;
        for (const auto& clip : newlySpokenClips()) line += (line.empty() ? "" : " ") + clip;
        return line;
    }

    // How many summaries of the default elements (each with one elapsed time) a line holds.
    static int summaries(const std::string& line) {
        int count = 0;
        for (auto at = line.find("elapsed_time"); at != std::string::npos;
             at = line.find("elapsed_time", at + 1)) {
            ++count;
        }
        return count;
    }

    std::unique_ptr<SMActivityAudioFeedback> feedback;
};

}  // namespace feedback_test
