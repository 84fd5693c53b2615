#pragma once

#include <cstdint>
#include <memory>

#include "feedback/audio_stats_snapshot.h"
#include "platform/notification_center.h"
#include "stats/real_time_activity_stats.h"
#include "stats/real_time_context.h"

class SMSoundPlayer;

// Decides when the recording speaks and what: a phrase when it starts, pauses, resumes or ends,
// and a summary of the user's chosen statistics at every time or distance step of the profile's
// "audio_feedback" setting (read once, at creation). A summary speaks the elements listed in
// "audio_feedback_elements" (read at every summary) through the shared phrase player, which plays
// them asynchronously; queuing returns at once.
//
// The distance and duration at the last periodic summary are process-wide, shared by every
// scheduler: each new scheduler sets them from its context's activity, and installing an
// environment clears them. Keeps the context and the hub alive; stops observing when destroyed.
// Main thread only.
class SMActivityAudioFeedback {
  public:
    // Values of "audio_feedback": 0 silent, 1 state phrases only, 2–7 a summary every 1, 2, 3, 4,
    // 5 or 10 minutes, 8–14 every 0.25, 0.5, 1, 2, 3, 4 or 5 distance units.
    static constexpr int kAudioFeedbackOff = 0;
    // Element numbers of "audio_feedback_elements"; others speak nothing.
    enum Element {
        kElementAveragePace = 0,
        kElementAverageSpeed = 1,
        kElementCaloriesBurned = 2,
        kElementCurrentPace = 3,
        kElementCurrentSpeed = 4,
        kElementDistance = 5,
        kElementElapsedTime = 6,
        kElementClimbed = 10,
        kElementClockTime = 11,
        kElementMaximumPace = 12,
        kElementMaximumSpeed = 13,
    };

    SMActivityAudioFeedback(std::shared_ptr<SMRealTimeContext> realTimeContext,
                            std::shared_ptr<SMRealTimeActivityStats> realTimeActivityStats);
    SMActivityAudioFeedback(const SMActivityAudioFeedback&) = delete;
    SMActivityAudioFeedback& operator=(const SMActivityAudioFeedback&) = delete;

    // On every state or statistics update: the phrase of a new recording state, unless silent.
    void activityChanged();
    // On every statistics update while recording: a summary when a distance or time step is due.
    void statsChanged();

    // The statistics now, from the hub, the context's activity and the clock; in a race against
    // an earlier activity, also the lead or lag.
    SMAudioStatsSnapshot loadAudioStatsSnapshot() const;
    // "activity_completed", then the summary.
    void speakSummary();
    void speakSummaryWithoutAction();

    static void speakSummaryWithoutAction(const SMAudioStatsSnapshot& snapshot);
    // Queues the phrase of one element (nothing for a number that is no element).
    static void playAudioElement(const SMAudioStatsSnapshot& snapshot, int elementNo);
    // A summary of fixed sample values in the current units, for the audio settings screen.
    static void playTestAudioFeedback();

    int audiofeedsetting() const { return audiofeedsetting_; }
    std::int64_t lastState() const { return lastState_; }

  private:
    void checkDistance(const SMActivity& activity);
    void checkMinutes(const SMActivity& activity);

    int audiofeedsetting_;
    std::shared_ptr<SMRealTimeContext> realTimeContext_;
    std::shared_ptr<SMRealTimeActivityStats> realTimeActivityStats_;
    std::shared_ptr<SMSoundPlayer> soundPlayer_;
    std::int64_t lastState_;
    platform::ObserverToken statsObserver_;
    platform::ObserverToken buttonsObserver_;
};
