/*
 * Schedules and speaks a recording's audio feedback. The constructor reads the profile's setting
 * and registers for the stats and button notifications. Each update runs activityChanged, which
 * queues a phrase when the recording state changes; stats updates also run statsChanged, which
 * compares the activity's distance and duration with the marks of the last periodic summary and
 * speaks a summary when a step is due. A summary copies the live figures into an
 * SMAudioStatsSnapshot, queues one phrase per listed element, adds the race lead when racing, then
 * plays the queue. The marks are process-wide and reset with the environment.
 */
#include "feedback/activity_audio_feedback.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "data/activity.h"
#include "data/sm_defaults.h"
#include "data/unit.h"
#include "platform/date_format.h"
#include "platform/environment.h"
#include "stats/race_against_real_time_stats.h"
#include "stats/stats_notifications.h"
#include "stats/unit_factors.h"
#include "voice/profile_preference.h"
#include "voice/sound_player.h"

namespace {

// Unit codes that add no unit word: the reading of a duration, and of calories.
constexpr int kDurationReading = 8;
constexpr int kCountReading = 11;

// Steps of "audio_feedback": 2–7 in seconds, 8–14 in distance units.
constexpr int kFirstMinuteSetting = 2;
// Indexed by setting minus kFirstMinuteSetting: setting 2 gives 60 s and setting 7 gives 600 s.
constexpr double kMinuteSteps[] = {60, 120, 180, 240, 300, 600};
constexpr int kFirstDistanceSetting = 8;
// Setting 8 gives 0.25 and setting 14 gives 5 units; checkDistance converts a step to kilometres
// when the unit is miles.
constexpr float kDistanceSteps[] = {0.25f, 0.5f, 1, 2, 3, 4, 5};

template <typename T, std::size_t N>
std::optional<T> stepOf(const T (&steps)[N], int setting, int firstSetting) {
    // With the minute table, setting 4 gives index 2 and a step of 180 s. Setting 1 (index -1) or
    // setting 8 (index 6, past the six entries) gives nothing. This is how each check ignores the
    // other kind of setting as well as the off and phrases-only values.
    const int index = setting - firstSetting;
    if (index < 0 || index >= static_cast<int>(N)) return std::nullopt;
    return steps[index];
}

// The distance and duration at the last periodic summary, shared by every scheduler.
struct LastSummary {
    float kmDistance = 0;
    double duration = 0;
};

LastSummary& lastSummary() {
    static LastSummary value;
    // The hook is registered only once, on the first call, through this static's initializer.
    // Installing a new environment then resets both marks to zero.
    [[maybe_unused]] static const bool resetWithEnvironment = [] {
        platform::Environment::addResetHook([] { value = LastSummary{}; });
        return true;
    }();
    return value;
}

// A preference stored as text read as a whole number; nothing when it is not a number.
std::optional<int> integerPreference(const std::optional<std::string>& text) {
    const auto number = voice::preferenceNumber(text);
    // The magnitude bound keeps the cast to int defined. The value is truncated toward zero, so
    // 3.9 reads as 3 and -3.9 as -3.
    if (!number || std::fabs(*number) > 1.0e6) return std::nullopt;
    return static_cast<int>(std::trunc(*number));
}

// Seconds since local midnight at `date`, in the device's time zone.
float secondsIntoDay(platform::Date date) {
    const std::string text = platform::date_format::format(date, "HH:mm:ss");
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    // A text that does not parse as three numbers gives 0, the same as midnight. "14:46:35" gives
    // 14*3600 + 46*60 + 35 = 53195 seconds.
    if (std::sscanf(text.c_str(), "%d:%d:%d", &hours, &minutes, &seconds) != 3) return 0;
    return static_cast<float>(hours * 3600 + minutes * 60 + seconds);
}

// A race lead in whole seconds; what is not a number reads as level.
int wholeSeconds(double seconds) {
    constexpr double kLongest = 1.0e9;
    // NaN and infinities read as 0, and the clamp keeps the cast to int defined. Truncation turns
    // -12.7 into -12.
    if (!std::isfinite(seconds)) return 0;
    return static_cast<int>(std::trunc(std::clamp(seconds, -kLongest, kLongest)));
}

bool inMiles(const SMAudioStatsSnapshot& snapshot) {
    // Any unit code other than kilometres counts as miles.
    return snapshot.currentDistanceUnit != stats::kKilometreUnit;
}

}  // namespace

// A setting that is missing or not a number leaves the feedback off. lastState_ is initialised
// from realTimeContext_, which relies on that member being declared, and so moved in, before
// lastState_. Starting from the current state keeps the first update from announcing a state
// already in effect.
SMActivityAudioFeedback::SMActivityAudioFeedback(
    std::shared_ptr<SMRealTimeContext> realTimeContext,
    std::shared_ptr<SMRealTimeActivityStats> realTimeActivityStats)
    : audiofeedsetting_(
          integerPreference(voice::currentProfilePreference(SMDefaults::kAudioFeedback))
              .value_or(kAudioFeedbackOff)),
      realTimeContext_(std::move(realTimeContext)),
      realTimeActivityStats_(std::move(realTimeActivityStats)),
      soundPlayer_(SMSoundPlayer::getSharedSoundPlayer()),
      lastState_(realTimeContext_->currentActivityState()) {
    // A new scheduler takes the marks from its activity's present totals, so an activity already
    // under way gets its next summary one step past them rather than at once.
    const auto& activity = realTimeContext_->currentActivity();
    lastSummary() =
        activity ? LastSummary{static_cast<float>(activity->kmDistance()), activity->duration()}
                 : LastSummary{};
    auto& notifications = *platform::env().notifications;
    // The stats update runs activityChanged before statsChanged, so a state phrase is queued ahead
    // of any summary from the same update.
    statsObserver_ = notifications.addObserver(kActivityStatsUpdateNotification, [this](auto&) {
        activityChanged();
        statsChanged();
    });
    buttonsObserver_ = notifications.addObserver(kButtonStatsUpdateNotification,
                                                 [this](auto&) { activityChanged(); });
}

void SMActivityAudioFeedback::activityChanged() {
    // Off silences state phrases too. Setting 1 passes here and speaks only these phrases, since
    // no step table covers it.
    if (audiofeedsetting_ == kAudioFeedbackOff) return;
    const std::int64_t state = realTimeContext_->currentActivityState();
    // Repeated updates in the same state speak nothing. lastState_ is updated before the switch,
    // so a state with no phrase is still recorded, and a later return from it counts as a change.
    if (state == lastState_) return;
    const std::int64_t previous = lastState_;
    lastState_ = state;
    switch (state) {
        case SMActivity::kStateWaitingOnGps:
            // The summary begins with "activity_completed" itself: said once, not twice.
            speakSummary();
            return;
        case SMActivity::kStatePaused:
            soundPlayer_->sayAction(voice::kActionActivityPaused);
            break;
        case SMActivity::kStateRecording:
            // Recording after Paused is a resume; after any other state it is a start.
            soundPlayer_->sayAction(previous == SMActivity::kStatePaused
                                        ? voice::kActionActivityResumed
                                        : voice::kActionActivityStarted);
            break;
        // Other states queue nothing and skip playFile.
        default:
            return;
    }
    // Plays the phrase queued above. The summary branch returns earlier because
    // speakSummaryWithoutAction plays the queue itself.
    soundPlayer_->playFile();
}

void SMActivityAudioFeedback::statsChanged() {
    // Summaries run only while recording, and the marks are not touched otherwise.
    if (!realTimeContext_->isRecording()) return;
    const auto& activity = realTimeContext_->currentActivity();
    if (!activity) return;
    // Marks above the activity's own totals were left by an earlier activity (the recorder
    // starts a new one after a save); kept there, the next summary would come late or never.
    auto& last = lastSummary();
    // For example, marks of 5.2 km and 1800 s left by the previous activity drop to the new
    // activity's 0.1 km and 30 s. The next step is then measured from there.
    last.kmDistance = std::min(last.kmDistance, static_cast<float>(activity->kmDistance()));
    last.duration = std::min(last.duration, activity->duration());
    checkDistance(*activity);
    checkMinutes(*activity);
}

void SMActivityAudioFeedback::checkDistance(const SMActivity& activity) {
    const auto step = stepOf(kDistanceSteps, audiofeedsetting_, kFirstDistanceSetting);
    if (!step) return;
    auto& last = lastSummary();
    const double kmDistance = activity.kmDistance();
    // In kilometres the comparison is made in float, matching the stored mark. In miles the step
    // is first converted to kilometres, so setting 10 (a step of 1) is due at the mark plus one
    // mile's worth of kilometres rather than plus 1 km.
    const bool due = realTimeContext_->currentUnit() == stats::kKilometreUnit
                         ? static_cast<float>(kmDistance) >= last.kmDistance + *step
                         : kmDistance >= last.kmDistance + *step * stats::kKilometresPerMile;
    if (!due) return;
    speakSummaryWithoutAction();
    // The distance reached, not the step mark: a late summary moves the next one on.
    last.kmDistance = static_cast<float>(kmDistance);
}

void SMActivityAudioFeedback::checkMinutes(const SMActivity& activity) {
    const auto step = stepOf(kMinuteSteps, audiofeedsetting_, kFirstMinuteSetting);
    if (!step) return;
    auto& last = lastSummary();
    // With setting 3 (120 s) and a mark of 0, the first summary comes at 120 s. If it is spoken at
    // 121.5 s, that becomes the mark and the next is due at 241.5 s.
    if (activity.duration() < last.duration + *step) return;
    speakSummaryWithoutAction();
    last.duration = activity.duration();
}

SMAudioStatsSnapshot SMActivityAudioFeedback::loadAudioStatsSnapshot() const {
    const auto& metrics = realTimeActivityStats_->usersCurrentMetrics();
    SMAudioStatsSnapshot snapshot;
    snapshot.averagePace = metrics.statAveragePace();
    snapshot.averageSpeed = metrics.statAverageSpeed();
    snapshot.currentPace = metrics.statCurrentPace();
    snapshot.currentSpeed = metrics.statCurrentSpeed();
    snapshot.climbed = metrics.statClimbed();
    snapshot.maximumPace = metrics.statMaxPace();
    snapshot.maximumSpeed = metrics.statMaxSpeed();
    // Without a current activity, calories, distance and elapsed time keep the snapshot's zero
    // defaults.
    if (const auto& activity = realTimeContext_->currentActivity()) {
        snapshot.caloriesBurnt = static_cast<float>(activity->burned());
        snapshot.distance = static_cast<float>(activity->kmDistance());
        snapshot.elapsedTime = static_cast<float>(activity->duration());
    }
    snapshot.clocktime = secondsIntoDay(platform::env().clock->now());
    // The statistics are in the units the context was created with; the unit words must match
    // them even if the profile's choice has changed since.
    snapshot.currentDistanceUnit = realTimeContext_->currentUnit();
    snapshot.currentAltitudeUnit = realTimeContext_->currentAltitudeUnit();
    // The snapshot is marked as a race only when race stats exist. The time lead is rounded toward
    // zero to whole seconds.
    if (const auto race = realTimeActivityStats_->raceAgainstRealTimeStats()) {
        snapshot.raceAgainst = true;
        snapshot.aheadByTime = wholeSeconds(race->aheadByTime());
        snapshot.aheadByDistance = race->aheadByDistance();
    }
    return snapshot;
}

void SMActivityAudioFeedback::speakSummary() {
    // The completion phrase is queued first so it precedes the elements. Playback happens at the
    // end of speakSummaryWithoutAction.
    soundPlayer_->sayAction(voice::kActionActivityCompleted);
    speakSummaryWithoutAction();
}

void SMActivityAudioFeedback::speakSummaryWithoutAction() {
    speakSummaryWithoutAction(loadAudioStatsSnapshot());
}

void SMActivityAudioFeedback::speakSummaryWithoutAction(const SMAudioStatsSnapshot& snapshot) {
    // The element list is read at every summary, so a change takes effect at the next one. A
    // missing preference speaks no elements.
    const std::string elements =
        voice::currentProfilePreference(SMDefaults::kAudioFeedbackElements).value_or("");
    std::size_t begin = 0;
    // Splits on ':' and uses <= so the text after the last colon is also read. "0:5:6" gives
    // elements 0, 5 and 6; after the last piece, end equals the size and begin passes it. Pieces
    // that integerPreference cannot read as a number are skipped.
    while (begin <= elements.size()) {
        const std::size_t end = std::min(elements.find(':', begin), elements.size());
        if (const auto element = integerPreference(elements.substr(begin, end - begin))) {
            playAudioElement(snapshot, *element);
        }
        begin = end + 1;
    }
    auto player = SMSoundPlayer::getSharedSoundPlayer();
    // A lead that is not a number would speak as the bare clips around an empty value.
    if (snapshot.raceAgainst && std::isfinite(snapshot.aheadByDistance)) {
        // The sign picks the phrase, so a lead of exactly 0 is spoken as behind. The magnitude is
        // spoken with two decimals in the snapshot's distance unit.
        const bool ahead = snapshot.aheadByDistance > 0;
        player->sayStat(ahead ? voice::kAheadByDistance : voice::kBehindByDistance,
                        std::fabs(snapshot.aheadByDistance),
                        inMiles(snapshot) ? voice::kMiles : voice::kKilometers, 2);
    }
    // One playFile for the whole summary, after every element and the race lead are queued.
    player->playFile();
}

void SMActivityAudioFeedback::playAudioElement(const SMAudioStatsSnapshot& snapshot,
                                               int elementNo) {
    // Speed and pace units follow the snapshot's distance unit, not the profile's current choice.
    const bool miles = inMiles(snapshot);
    const int speedUnit = miles ? voice::kMilesPerHour : voice::kKilometersPerHour;
    const int paceUnit = miles ? voice::kMinutesPerMile : voice::kMinutesPerKilometer;
    auto player = SMSoundPlayer::getSharedSoundPlayer();
    const auto say = [&](int type, float value, int unit, int decimals) {
        player->sayStat(type, value, unit, decimals);
    };
    switch (elementNo) {
        case kElementAveragePace:
            return say(voice::kAveragePace, snapshot.averagePace, paceUnit, 1);
        case kElementAverageSpeed:
            return say(voice::kAverageSpeed, snapshot.averageSpeed, speedUnit, 1);
        case kElementCaloriesBurned:
            return say(voice::kCaloriesBurned, snapshot.caloriesBurnt, kCountReading, 1);
        case kElementCurrentPace:
            return say(voice::kCurrentPace, snapshot.currentPace, paceUnit, 1);
        case kElementCurrentSpeed:
            return say(voice::kCurrentSpeed, snapshot.currentSpeed, speedUnit, 1);
        case kElementDistance:
            // The snapshot distance is in kilometres, so in miles it is divided by one mile in
            // kilometres; 60 km becomes about 37.3.
            return say(voice::kDistance,
                       miles ? static_cast<float>(snapshot.distance / stats::kKilometresPerMile)
                             : snapshot.distance,
                       miles ? voice::kMiles : voice::kKilometers, 1);
        case kElementElapsedTime:
            // Durations and clock time use the duration reading with no decimals.
            return say(voice::kElapsedTime, snapshot.elapsedTime, kDurationReading, 0);
        case kElementClimbed:
            return say(
                voice::kClimbed, snapshot.climbed,
                snapshot.currentAltitudeUnit == stats::kFeetUnit ? voice::kFeet : voice::kMeters,
                1);
        case kElementClockTime:
            return say(voice::kClock, snapshot.clocktime, kDurationReading, 0);
        case kElementMaximumPace:
            return say(voice::kMaxPace, snapshot.maximumPace, paceUnit, 1);
        case kElementMaximumSpeed:
            return say(voice::kMaxSpeed, snapshot.maximumSpeed, speedUnit, 1);
        // Element numbers 7 to 9, any above 13 and any below 0 fall here and speak nothing.
        default:
            return;
    }
}

void SMActivityAudioFeedback::playTestAudioFeedback() {
    // Sample figures in the snapshot's units; with no race set, no lead is spoken. Units come from
    // SMUnit because this static method has no recording context.
    SMAudioStatsSnapshot snapshot;
    snapshot.averagePace = 90;
    snapshot.averageSpeed = 10;
    snapshot.distance = 60;
    snapshot.elapsedTime = 6012;
    snapshot.caloriesBurnt = 9045;
    snapshot.currentPace = 162;
    snapshot.currentSpeed = 14;
    snapshot.climbed = 556;
    snapshot.clocktime = secondsIntoDay(platform::env().clock->now());
    snapshot.maximumPace = 34;
    snapshot.maximumSpeed = 45;
    snapshot.currentDistanceUnit = SMUnit::getCurrentDistanceUnit();
    snapshot.currentAltitudeUnit = SMUnit::getCurrentAltitudeUnit();
    speakSummaryWithoutAction(snapshot);
}
