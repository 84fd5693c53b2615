/*
 * Records one activity headlessly. record checks the options, store, profile, activity type and
 * workout, reports any unfinished earlier activity and overrides countdown and auto-pause for this
 * run. It then lets a Recording drive the recorder until a replayed track ends, Ctrl-C arrives or
 * a workout completes. Recording presses start through the run loop once the recorder reports it
 * is ready, prints live statistics on a timer, and saves at the end unless a completed workout
 * already did. Afterwards the overrides are dropped, savedInTheEnd retries any refused save, and
 * summaryJson's result is printed as text or one JSON object.
 */
#include "cli/record_command.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/activity_type_text.h"
#include "cli/profile_choice.h"
#include "cli/record_workout.h"
#include "cli/save_watch.h"
#include "cli/session.h"
#include "cli/store_check.h"
#include "data/activity_dao.h"
#include "data/core_data_context.h"
#include "data/sm_defaults.h"
#include "data/unit.h"
#include "platform/interrupt_signals.h"
#include "platform/location_source_option.h"
#include "platform/paced_loop.h"
#include "recording/activity_recorder.h"
#include "recording/deep_sleep_preventer.h"
#include "recording/recorder_notifications.h"
#include "voice/profile_preference.h"

namespace cli {

namespace {

// The accepted --countdown range, in whole seconds.
constexpr int kShortestCountDown = 5;
constexpr int kLongestCountDown = 60;
// The accepted --auto-pause range, in whole seconds.
constexpr int kShortestAutoPause = 30;
constexpr int kLongestAutoPause = 90;
// Manual time moves in steps of this many seconds: one statistics tick.
constexpr double kLoopStep = SMActivityRecorder::kStatisticsTickInterval;
// As fast as possible, the progress line shows every this many recorded seconds.
constexpr double kFastProgressSeconds = 60;

// The replay speed: --speed when given, else what --gps asked for. Nothing for a bad --speed.
std::optional<platform::ReplaySpeed> replaySpeed(const std::optional<std::string>& text,
                                                 const platform::ReplaySpeed& asked) {
    // Without --speed, the speed --gps asked for is used unchanged.
    if (!text) return asked;
    platform::ReplaySpeed speed;
    // A text that parseReplaySpeed rejects gives nothing, which record reports as a usage error.
    if (!platform::parseReplaySpeed(*text, speed, nullptr)) return std::nullopt;
    return speed;
}

std::string statisticsLine(SMActivityRecorder& recorder) {
    // The figures come from the recorder's real-time statistics; only the sample count is read
    // from the store.
    const auto& metrics = recorder.realTimeActivityStats()->usersCurrentMetrics();
    const auto& context = *recorder.realTimeContext();
    // Any unit other than 0 is labelled km and 0 is labelled mi; an altitude unit of 1 is labelled
    // ft and any other m.
    const bool km = context.currentUnit() != 0;
    const auto activity = recorder.currentActivity();
    // Counts the activity's stored GPS samples, and gives 0 before an activity exists.
    const auto samples =
        activity ? SMActivityDAO().getOrderGPSDataForActivity(activity, true).size() : 0;
    // snprintf cuts the line at 199 characters.
    char line[200];
    std::snprintf(
        line, sizeof line, "%s  %.2f %s  pace %s /%s  climb %.0f %s  %.0f kcal  %zu samples",
        SMUnit::formatNSTimeIntervalAsNSString(metrics.statTotalElapsedTime()).c_str(),
        metrics.statDistance(), km ? "km" : "mi",
        SMUnit::formatNSTimeIntervalAsNSString(metrics.statAveragePace()).c_str(), km ? "km" : "mi",
        metrics.statClimbed(), context.currentAltitudeUnit() == 1 ? "ft" : "m",
        metrics.statCaloriesBurned(), samples);
    return line;
}

// Builds the JSON printed with --json and read for the text line: the activity totals, the ordered
// splits, the sample count and the workout object, moved in as given.
nlohmann::json summaryJson(const std::shared_ptr<SMActivity>& activity, nlohmann::json workout) {
    SMActivityDAO dao;
    nlohmann::json splits = nlohmann::json::array();
    for (const auto& split : dao.getOrderedSMSplitsWithActivity(activity, true)) {
        splits.push_back({{"distance", split->distance()},
                          {"distanceUnit", split->distanceUnit()},
                          {"duration", split->duration()}});
    }
    return {{"uuid", activity->uuid()},
            {"duration", activity->duration()},
            {"kmDistance", activity->kmDistance()},
            {"metersClimbed", activity->metersClimbed()},
            {"burned", activity->burned()},
            {"avgPace", activity->avgPace()},
            {"samples", dao.getOrderGPSDataForActivity(activity, true).size()},
            {"splits", splits},
            {"workout", std::move(workout)}};
}

// One recording from the first good fix to the end of the track or an interruption.
class Recording {
  public:
    // Builds the recorder from the configuration, then registers two observers and a repeating
    // progress timer whose callbacks all capture this, which is why the class cannot be copied.
    Recording(Session& session, SMActivityConfiguration config, std::optional<double> speed,
              std::ostream& live)
        : session_(session), speed_(speed), live_(live) {
        auto& environment = session.environment();
        recorder_ = SMActivityRecorder::initWithActivityConfig(std::move(config));
        // Started as the user would, as soon as the recorder is ready; pressed from the loop,
        // not from inside the recorder's own notification.
        buttonsObserver_ = environment.notifications->addObserver(
            kButtonStatsUpdateNotification, [this](const platform::Notification&) {
                // startPressed_ keeps a second notification from posting another press while the
                // first is still queued; the state check ignores notifications once the recorder
                // has left the empty state.
                if (startPressed_ || recorder_->state() != SMActivityRecorder::kActivityStateEmpty)
                    return;
                startPressed_ = true;
                session_.environment().runLoop->post(
                    [this] { recorder_->startStopButtonPressed(); });
            });
        // A completed workout has saved the activity already; the recording ends there.
        workoutObserver_ = environment.notifications->addObserver(
            kGoToActivityDetailScreenNotification, [this](const platform::Notification&) {
                workoutCompleted_ = true;
                // A system run loop is stopped here; a manual loop instead sees workoutCompleted_
                // through run()'s stop condition.
                if (!session_.manualRunLoop())
                    static_cast<platform::SystemRunLoop&>(*session_.environment().runLoop).stop();
            });
        // The timer interval in run-loop seconds: --speed 10 gives 10, real time or slower gives
        // 1, and as fast as possible gives 60.
        const double interval = speed_ ? std::max(1.0, *speed_) : kFastProgressSeconds;
        // Faster than real time, each statistics line ends in \r so the next one overwrites it; at
        // real time or slower each line gets a line of its own.
        progressLine_ = !speed_ || *speed_ > 1;
        progressTimer_ =
            environment.runLoop->scheduleTimer(interval, true, [this](platform::Timer&) {
                // Prints only while the recorder's state is recording, not while it is paused or
                // before it starts.
                if (recorder_->state() != SMActivityRecorder::kActivityStateRecording) return;
                live_ << statisticsLine(*recorder_) << (progressLine_ ? "\r" : "\n") << std::flush;
            });
    }

    ~Recording() {
        // The timer's callback captures this, so the timer is invalidated before the members go;
        // the recorder's own timers are stopped as well.
        progressTimer_->invalidate();
        recorder_->killTimers();
    }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // Called from the Ctrl-C handler; a manual loop sees interrupted_ through run()'s stop
    // condition.
    void interrupt() {
        interrupted_ = true;
        if (!session_.manualRunLoop())
            static_cast<platform::SystemRunLoop&>(*session_.environment().runLoop).stop();
    }

    // Runs until the track has been replayed or the user interrupts; then saves what was
    // recorded. Returns the saved activity, or nothing when recording never began.
    std::shared_ptr<SMActivity> run() {
        auto& environment = session_.environment();
        if (auto* loop = session_.manualRunLoop()) {
            // Only a TrackReplaySource tells how many fixes remain; the paced loop advances time
            // in kLoopStep steps at speed_ until the condition holds.
            auto* replay =
                dynamic_cast<platform::TrackReplaySource*>(environment.locationService.get());
            platform::runManualLoopPaced(*loop, speed_, kLoopStep, [&] {
                return interrupted_ || workoutCompleted_ || !replay ||
                       replay->remainingFixCount() == 0;
            });
            // The last fix's statistics reach the activity on the next tick.
            if (!workoutCompleted_) loop->fastForwardBy(kLoopStep);
        } else {
            static_cast<platform::SystemRunLoop&>(*environment.runLoop).run();
        }
        // Ends the overwritten progress line so that later output starts on a new line.
        if (progressLine_) live_ << "\n";
        auto activity = recorder_->currentActivity();
        if (workoutCompleted_) return activity;
        // An activity counts only if the recorder is recording or paused; for example, Ctrl-C
        // before the first good fix leaves the recorder empty, and run() returns nothing.
        const auto state = recorder_->state();
        if (!activity || (state != SMActivityRecorder::kActivityStateRecording &&
                          state != SMActivityRecorder::kActivityStatePaused))
            return nullptr;
        // Saves as the save button would, then hands back the same activity.
        recorder_->saveActivityPressed();
        return activity;
    }

    const std::shared_ptr<SMActivityRecorder>& recorder() const { return recorder_; }
    bool workoutCompleted() const { return workoutCompleted_; }

  private:
    Session& session_;
    std::optional<double> speed_;
    std::ostream& live_;
    std::shared_ptr<SMActivityRecorder> recorder_;
    // Tokens for the two observers registered in the constructor.
    platform::ObserverToken buttonsObserver_;
    platform::ObserverToken workoutObserver_;
    std::shared_ptr<platform::Timer> progressTimer_;
    // True when statistics lines overwrite each other with \r.
    bool progressLine_ = false;
    // Set once the start press has been queued.
    bool startPressed_ = false;
    bool interrupted_ = false;
    bool workoutCompleted_ = false;
};

// Tries once more to save what the store refused during the recording. When it still refuses,
// tells how much of the recording is stored and returns false.
bool savedInTheEnd(const std::shared_ptr<SMActivity>& activity, const SaveWatch& saves,
                   std::ostream& err) {
    auto context = SMCoreDataContext::getSharedDataContext();
    std::string error = saves.lastFailure();
    // The recording counts as saved when nothing is pending or the retry succeeds; error starts as
    // the last failure SaveWatch recorded.
    if (!context->hasChanges() || context->save(&error)) return true;
    // The stored samples are all samples minus the unsaved ones: 1200 samples with 300 unsaved
    // gives "only 900 of 1200".
    const std::size_t samples = SMActivityDAO().getOrderGPSDataForActivity(activity, true).size();
    err << "quenta: the recording could not be saved: " << error << "\nquenta: only "
        << samples - unsavedSampleCount(activity) << " of " << samples
        << " samples are stored; the rest is lost when Quenta ends\n";
    return false;
}

// Offers what an earlier recording left unfinished; returns it when there is one.
std::shared_ptr<SMActivity> findUnfinishedActivity() {
    std::shared_ptr<SMActivity> found;
    // Added before cleanUpRecordings runs and kept until the return, so a notification posted by
    // that call is seen; with several notifications, the last one wins.
    auto observer = platform::env().notifications->addObserver(
        kIncompleteActivityFoundNotification, [&](const platform::Notification& notification) {
            // std::any_cast throws std::bad_any_cast when the object holds another type.
            found = std::any_cast<std::shared_ptr<SMActivity>>(notification.object);
        });
    SMActivityRecorder::cleanUpRecordings();
    return found;
}

int record(Arguments& arguments, CommandIO& io) {
    const auto speedText = arguments.value("--speed");
    const auto typeText = arguments.value("--type");
    const auto countDownText = arguments.value("--countdown");
    const auto autoPauseText = arguments.value("--auto-pause");
    const bool json = arguments.flag("--json");
    const auto workoutOptions = WorkoutOptions::read(arguments);
    // ManualForReplay asks the session for manual time when a track is replayed; manualRunLoop()
    // later tells whether it got one.
    Session session(arguments, io.err, Session::Time::ManualForReplay);
    if (!session.ok()) return 1;
    if (!reportUnknownOptions(arguments, io.err)) return 2;
    const auto speed = replaySpeed(speedText, session.replaySpeed());
    if (!speed) {
        io.err << "quenta: --speed needs a number above 0 or 'max'\n";
        return 2;
    }
    // Without a manual run loop there is nothing to pace, so --speed is a usage error.
    if (speedText && !session.manualRunLoop()) {
        io.err << "quenta: --speed applies to a replayed track only\n";
        return 2;
    }
    // An out-of-range value such as --countdown 4 gives nothing and ends the command with status
    // 2.
    const auto countDown =
        countDownText ? wholeNumberIn(*countDownText, kShortestCountDown, kLongestCountDown)
                      : std::nullopt;
    const auto autoPause =
        autoPauseText ? wholeNumberIn(*autoPauseText, kShortestAutoPause, kLongestAutoPause)
                      : std::nullopt;
    if ((countDownText && !countDown) || (autoPauseText && !autoPause)) {
        io.err << "quenta: --countdown takes 5 to 60 seconds and --auto-pause 30 to 90\n";
        return 2;
    }
    if (!storeUsable(StoreUse::Write, io.err)) return 1;
    std::string profileError;
    auto profile = currentOrNewProfile(profileError);
    if (!profile) {
        io.err << "quenta: no profile could be read or made in the data directory: " << profileError
               << "\n";
        return 1;
    }
    // Without --type, the profile's first undeleted type is used.
    auto type = chooseActivityType(profile, typeText, io.err);
    if (!type) return 2;
    const auto workout = chooseWorkout(workoutOptions, io.err);
    if (!workout.ok) return 2;

    // Only reported: the unfinished activity stays stored and the new recording goes ahead.
    if (auto unfinished = findUnfinishedActivity()) {
        io.err << "quenta: the activity " << unfinished->uuid() << " was left unfinished ("
               << SMActivityDAO().getOrderGPSDataForActivity(unfinished, true).size()
               << " samples); it stays stored and is offered again at the next start\n";
    }

    // The options hold for this run only: the profile's own settings are never touched, so a
    // run that is killed leaves them as they were.
    std::vector<std::unique_ptr<voice::PreferenceOverride>> settings;
    settings.push_back(std::make_unique<voice::PreferenceOverride>(SMDefaults::kCountdowntimerOn,
                                                                   countDown ? "1" : "0"));
    if (countDown) {
        // The stored countdown setting is the number of seconds less kCountDownSettingOffset.
        settings.push_back(std::make_unique<voice::PreferenceOverride>(
            SMDefaults::kCountdowntimerSeconds,
            std::to_string(*countDown - SMActivityRecorder::kCountDownSettingOffset)));
        // An audio session is set up only when a countdown is asked for.
        DeepSleepPreventer::setUpAudioSession(false);
    }
    settings.push_back(std::make_unique<voice::PreferenceOverride>(SMDefaults::kAutoPauseOn,
                                                                   autoPause ? "1" : "0"));
    if (autoPause) {
        settings.push_back(std::make_unique<voice::PreferenceOverride>(
            SMDefaults::kAutoPauseSeconds, std::to_string(*autoPause)));
    }

    // With --json, live statistics go to standard error, which keeps standard output for the
    // single JSON line.
    std::ostream& live = json ? io.err : io.out;
    io.err << "quenta: recording " << activityTypeText(type) << " from "
           << session.environment().locationService->description() << "; Ctrl-C saves and ends\n";
    std::shared_ptr<SMActivity> activity;
    nlohmann::json workoutSummary;
    // Made before the recording, so it covers every save attempted during it.
    SaveWatch saves(io.err);
    {
        // Nothing means as fast as possible; otherwise the speed factor paces the manual loop.
        const auto factor =
            speed->asFastAsPossible ? std::nullopt : std::optional<double>(speed->factor);
        Recording recording(session, SMActivityConfiguration(type, workout.workout), factor, live);
        // Declared after recording, so it is destroyed before the Recording its handler refers to.
        platform::InterruptSignals signals(session.environment().runLoop,
                                           [&recording](int) { recording.interrupt(); });
        activity = recording.run();
        // Taken inside the block, while the recorder still exists.
        workoutSummary = workoutJson(workout.workout, recording.workoutCompleted(),
                                     *recording.recorder()->realTimeActivityStats());
    }
    // Drops the per-run overrides now that the recording is over.
    settings.clear();
    if (!activity) {
        io.err << "quenta: no good fix came, so nothing was recorded\n";
        return 1;
    }
    // A failed final save or an earlier failed store read makes the command fail after its
    // message.
    if (!savedInTheEnd(activity, saves, io.err) || !storeReadsSucceeded(io.err)) return 1;
    const auto summary = summaryJson(activity, workoutSummary);
    if (json) {
        // One compact JSON line on standard output.
        io.out << summary.dump() << "\n";
    } else {
        io.out << "saved " << summary["uuid"].get<std::string>() << ": "
               << SMUnit::formatNSTimeIntervalAsNSString(activity->duration()) << ", "
               << activity->kmDistance() << " km, " << summary["samples"] << " samples, "
               << summary["splits"].size() << " splits";
        // A null workout summary adds no workout part to the line.
        if (!workoutSummary.is_null()) {
            io.out << "; workout " << workoutSummary["type"].get<std::string>()
                   << (workoutSummary["completed"].get<bool>() ? " completed" : " not completed");
        }
        io.out << "\n";
    }
    return 0;
}

}  // namespace

Command recordCommand() {
    return Command{
        "record", "record an activity from the positioning source, headless",
        std::string(
            "usage: quenta record [--type NAME] [--countdown SECONDS] [--auto-pause SECONDS]\n"
            "                     [--goal-distance KM | --goal-time SECONDS | --interval NAME |\n"
            "                      --race UUID [--ahead SECONDS]] [--speed N|max] [--json]\n"
            "                     [options]\n\n"
            "Records an activity as the recording screen would: it starts as soon as a good fix\n"
            "has come, shows the live statistics, and saves the activity at the end of a\n"
            "replayed track or on Ctrl-C. Without a profile in the data directory one is made,\n"
            "as a first start that skips registration does. An activity an earlier recording\n"
            "left unfinished is reported and kept. With a workout, the recording also ends (and\n"
            "is saved) when the workout is complete. A store that cannot be written stops it\n"
            "before it starts; a save that fails (a full disk) is told at once, what was not\n"
            "saved is kept and saved again later, and if that never works the command fails\n"
            "and tells how many samples are stored.\n\n"
            "Options:\n"
            "  --type NAME          the activity type (default: the profile's first)\n"
            "  --countdown SECONDS  a spoken countdown of 5 to 60 seconds before recording\n"
            "  --auto-pause SECONDS pause after 30 to 90 seconds without a new position\n"
            "                       (both for this recording only: the profile's settings\n"
            "                       stay as they are)\n"
            "  --speed N|max        replay a track N times faster than real time, or as fast\n"
            "                       as possible (default: the --gps speed, else real time)\n"
            "  --goal-distance KM   a distance goal in kilometres, stored as a new goal workout\n"
            "  --goal-time SECONDS  a time goal, stored as a new goal workout\n"
            "  --interval NAME      the profile's stored interval training of that name\n"
            "  --race UUID          race against a finished activity of the profile\n"
            "  --ahead SECONDS      with --race: the lead to aim for (default 0)\n"
            "  --json               print the saved activity as one JSON object; its \"workout\"\n"
            "                       is null or {\"type\": \"goal\"|\"interval\"|\"race\",\n"
            "                       \"completed\": true|false}, a race adding \"aheadByDistance\"\n"
            "                       (the user's distance minus the track's, in the profile's\n"
            "                       unit) and \"aheadByTime\" (the user's elapsed seconds minus\n"
            "                       the track's)\n") +
            kCommonOptionsHelp,
        record};
}

}  // namespace cli
