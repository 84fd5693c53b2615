/*
 * Tests how the app delegate launches, activates, resigns and terminates in the test environment.
 * The tests cover the order of the launch log lines, the first screens and the default profile,
 * how an unfinished recording is taken back, when resigning keeps location updates, pausing on
 * termination, the review prompt rule and the status bar overlay. FirstStartTest starts from an
 * empty environment. AppDelegateTest builds on the recorder fixture, so its tests can record
 * through that fixture's recorder and GPS manager. Screens are reached through the shared
 * application's navigation controllers and driven by tapping rows, each given as a section and row
 * index pair.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../recording/recorder_test_support.h"
#include "app/app_notifications.h"
#include "app/launch_pad_vc.h"
#include "app/quenta_app_delegate.h"
#include "app/register_vc.h"
#include "dashboard/main_dashboard_vc.h"
#include "data/core_data_context.h"
#include "data/model_migration_helper.h"
#include "platform/log.h"
#include "platform/thread_dictionary.h"
#include "platform/ui/application.h"
#include "platform/ui/message_view_controller.h"
#include "recording/gps_notifications.h"
#include "workouts/interval_training_vc.h"
#include "workouts/select_workout_vc.h"

namespace {

using platform::ui::Application;
using State = SMActivityRecorder;

// The launch lines the delegate writes, in the order it wrote them.
class LaunchLog {
  public:
    // Swaps in a sink that keeps only the lines with the launch prefix. The destructor puts the
    // earlier sink back, so no test leaves its sink to the next.
    LaunchLog()
        : previous_(platform::setLogSink([this](std::string_view line) {
              if (line.starts_with("launch: ")) lines.emplace_back(line);
          })) {}
    ~LaunchLog() { platform::setLogSink(previous_); }
    std::vector<std::string> lines;

  private:
    platform::LogSink previous_;
};

class AppDelegateTest : public recording_test::RecorderTest {
  protected:
    // The top screen of whichever navigation controller is in front.
    platform::ui::ViewController& frontScreen() {
        return Application::shared().frontNavigationController()->topViewController();
    }
};

class FirstStartTest : public ::testing::Test {
  protected:
    platform::TestEnvironment environment;
};

TEST_F(FirstStartTest, ALaunchWithoutAProfileStartsEveryServiceInOrderAndShowsTheRegistration) {
    LaunchLog log;
    // Set before the launch so the test can see the delegate switch the flags: afterwards the pedo
    // flag is off and the VL flag is on.
    environment.environment().defaults->setBool(SMDefaults::kIsPedoVersionKey, true);
    QuentaAppAppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    // Without a profile, the data migration starts before the first screen is shown; store
    // merging, the review launch count and battery monitoring come after it.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "launch: no profile yet",
                             "launch: data migration started",
                             "launch: audio session set up",
                             "launch: first screen shown",
                             "launch: store merging started",
                             "launch: launch counted for the review prompt",
                             "launch: battery monitoring on",
                         }));
    EXPECT_NE(dynamic_cast<SMRegisterVC*>(
                  &Application::shared().rootNavigationController()->topViewController()),
              nullptr);
    const auto& defaults = *environment.environment().defaults;
    EXPECT_FALSE(defaults.boolForKey(SMDefaults::kIsPedoVersionKey));
    EXPECT_TRUE(defaults.boolForKey(SMDefaults::kIsVLVersionKey));
    EXPECT_EQ(platform::ThreadDictionary::threadName(), QuentaAppAppDelegate::kMainThreadName);
    EXPECT_TRUE(environment.battery().isMonitoringEnabled());
    // The migration runs on its own thread, and joining it lets the store mark be read without a
    // race.
    delegate.migrationThread()->join();
    // The migration's mark lives with the store, so a lost settings file never re-runs it.
    EXPECT_EQ(
        SMCoreDataContext::getSharedDataContext()->storeMark(SMModelMigrationHelper::kMigratedKey),
        SMModelMigrationHelper::kMigratedValue);
    // The launch count rises on the run loop, not during the launch itself: it reads 0 before the
    // loop runs and 1 after.
    EXPECT_EQ(defaults.integerForKey(SMReviewMe::kLaunchCountKey), 0);
    environment.loop().runUntilIdle();
    EXPECT_EQ(defaults.integerForKey(SMReviewMe::kLaunchCountKey), 1);
}

TEST_F(FirstStartTest, TheDefaultProfileIsMadeOnceAndTheLaunchScreenFollows) {
    QuentaAppAppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    auto& navigation = *Application::shared().rootNavigationController();
    // Takes the registration's first choice twice, going back to the root each time. Only one
    // profile exists afterwards, so the second pass reuses the first one.
    for (int choice = 0; choice < 2; ++choice) {
        navigation.popToRootViewControllerAnimated(false);
        auto& registration = dynamic_cast<SMRegisterVC&>(navigation.topViewController());
        registration.tapRow({1, 0});
        ASSERT_NE(dynamic_cast<SMLaunchPadVC*>(&navigation.topViewController()), nullptr);
    }
    EXPECT_EQ(SMProfileDAO().getProfileListWithError().size(), 1u);
    auto& launch = dynamic_cast<SMLaunchPadVC&>(navigation.topViewController());
    // Header, start activity (the seeded types), history, personal bests, workouts.
    EXPECT_EQ(launch.numberOfSections(), 5);
    // Three activity types are seeded, and each gets one row in section 1.
    EXPECT_EQ(launch.numberOfRowsInSection(1), 3);
    // Row 0 of the fifth section, the workouts one, opens the interval trainings.
    launch.tapRow({4, 0});
    EXPECT_NE(dynamic_cast<SMIntervalTrainingVC*>(&navigation.topViewController()), nullptr)
        << "the last row leads to the interval trainings";
}

TEST_F(FirstStartTest, AnActivityTypeRowAndTheQuickStartOpenTheRecordingScreenForThatType) {
    QuentaAppAppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    auto& navigation = *Application::shared().rootNavigationController();
    dynamic_cast<SMRegisterVC&>(navigation.topViewController()).tapRow({1, 0});
    auto& launch = dynamic_cast<SMLaunchPadVC&>(navigation.topViewController());
    // With no recent configuration, section 1 lists the seeded types, and its row 1 is the second
    // one.
    launch.tapRow({1, 1});
    // The workout choice comes first; the first choice records without a workout.
    auto& choice = dynamic_cast<SMSelectWorkoutVC&>(navigation.topViewController());
    choice.tapRow({0, 0});
    auto* recording = dynamic_cast<SMMainDashboardVC*>(&navigation.topViewController());
    ASSERT_NE(recording, nullptr);
    const auto type = recording->activityConfig().activityTypeInContext();
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->label(), "Cycling");
    EXPECT_EQ(recording->activityConfig().workoutInContext(), nullptr);

    // Starting stores the configuration; the launch screen then offers it as the quick start.
    recording->activityConfig().saveAsRecent();
    // Two pops leave the dashboard and the workout choice and return to the launch screen.
    navigation.popViewControllerAnimated(false);
    navigation.popViewControllerAnimated(false);
    ASSERT_EQ(launch.numberOfSections(), 6);
    launch.tapRow({1, 0});
    recording = dynamic_cast<SMMainDashboardVC*>(&navigation.topViewController());
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(recording->activityConfig().activityTypeInContext()->label(), "Cycling");
}

// The program went away in the middle of a recording; the next start takes it back at once.
TEST_F(AppDelegateTest, AnUnfinishedActivityOpensTheRecordingScreenOverTheLaunchScreen) {
    // Records with movement, then drops the recorder and stops GPS without finishing, which leaves
    // an unfinished activity in the store as an abrupt exit would.
    startRecording();
    move(100);
    advance(1);
    const auto activity = recorder->currentActivity();
    recorder->killTimers();
    recorder = nullptr;
    manager->stopGPSRecording();

    QuentaAppAppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    environment.loop().runUntilIdle();
    auto& navigation = *Application::shared().rootNavigationController();
    // The restored dashboard is pushed over the launch screen, so the stack holds exactly those
    // two screens.
    ASSERT_EQ(navigation.viewControllers().size(), 2u);
    EXPECT_NE(dynamic_cast<SMLaunchPadVC*>(navigation.viewControllers().front().get()), nullptr);
    auto* screen = dynamic_cast<SMMainDashboardVC*>(&navigation.topViewController());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->activityRecorder()->currentActivity(), activity);
    // The activity is stored as paused while the recorder waits for GPS. Once GPS is ready the
    // recorder reports paused too, so recording does not resume by itself.
    EXPECT_EQ(screen->activityRecorder()->state(), State::kActivityStateWaitingOnGps);
    EXPECT_EQ(activity->state(), State::kActivityStatePaused);
    becomeReady();
    EXPECT_EQ(screen->activityRecorder()->state(), State::kActivityStatePaused);
}

struct ResignCase {
    const char* name;
    int pressesAfterReady;  // start, then pause
    // Whether resigning leaves the location source running and posts no GPS-off notification.
    bool keepsPositions;
};

TEST_F(AppDelegateTest, LeavingKeepsPositionsOnlyWhileRecordingOrPaused) {
    const ResignCase cases[] = {
        {"ready", 0, false},
        {"recording", 1, true},
        {"paused", 2, true},
    };
    QuentaAppAppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    int switchedOff = 0;
    auto observer = environment.environment().notifications->addObserver(
        kGpsSwitchedOffNotification, [&](const platform::Notification&) { ++switchedOff; });
    // Each case makes a new recorder on the same delegate and presses buttons to reach its state:
    // no presses leave it ready, one starts it, and two start and then pause it.
    for (const auto& each : cases) {
        recorder = makeRecorder();
        becomeReady();
        if (each.pressesAfterReady >= 1) recorder->startStopButtonPressed();
        if (each.pressesAfterReady >= 2) recorder->pauseResumeButtonPressed();
        switchedOff = 0;
        const int stops = environment.locationSource().stopCount();
        delegate.applicationWillResignActive();
        // An unchanged stop count means positions were kept, which holds only for recording and
        // paused.
        EXPECT_EQ(environment.locationSource().stopCount() == stops, each.keepsPositions)
            << each.name;
        EXPECT_EQ(switchedOff == 0, each.keepsPositions) << each.name;
        const int starts = environment.locationSource().startCount();
        delegate.applicationDidBecomeActive();
        // Positions come again; a source that kept going is not started twice.
        EXPECT_EQ(environment.locationSource().startCount(), starts + (each.keepsPositions ? 0 : 1))
            << each.name;
        // Timers and GPS are stopped so the next case starts from a quiet recorder.
        recorder->killTimers();
        manager->stopGPSRecording();
    }
}

TEST_F(AppDelegateTest, TerminationPausesARecordingSoTheNextStartTakesItBack) {
    startRecording();
    move(50);
    advance(1);
    const auto activity = recorder->currentActivity();
    QuentaAppAppDelegate delegate;
    // Termination alone, without a launch first, pauses the recording and stops its statistics
    // timer.
    delegate.applicationWillTerminate();
    EXPECT_EQ(recorder->state(), State::kActivityStatePaused);
    EXPECT_FALSE(recorder->hasStatisticsTimer());

    std::vector<std::shared_ptr<SMActivity>> offered;
    auto observer = environment.environment().notifications->addObserver(
        kIncompleteActivityFoundNotification, [&](const platform::Notification& n) {
            offered.push_back(std::any_cast<std::shared_ptr<SMActivity>>(n.object));
        });
    // The startup cleanup posts each incomplete activity it finds. Exactly one is found, and its
    // uuid shows it is this activity.
    SMActivityRecorder::cleanUpRecordings();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered.front()->uuid(), activity->uuid());
}

struct ReviewCase {
    const char* name;
    int earlierLaunches;
    double daysSinceFirst;
    bool declined;
    bool network;
    bool prompts;
};

// The prompt comes only on at least the sixteenth launch, more than fifteen days after the first,
// when the user has not declined and the network is reachable. Each later case changes one of
// these conditions from the first case. Every case still counts its launch.
TEST_F(FirstStartTest, TheReviewPromptComesOnTheSixteenthLaunchFifteenDaysOn) {
    const ReviewCase cases[] = {
        {"16th launch after 15 days", 15, 15.01, false, true, true},
        {"15th launch", 14, 20, false, true, false},
        {"just 15 days", 15, 15, false, true, false},
        {"declined", 15, 20, true, true, false},
        {"no network", 15, 20, false, false, false},
    };
    auto& defaults = *environment.environment().defaults;
    auto reachability = std::make_shared<platform::FixedReachability>(true, true);
    environment.environment().reachability = reachability;
    for (const auto& each : cases) {
        // Each case dates the first launch at the clock's current time, which keeps moving between
        // cases, and then advances the clock by the case's days.
        const double first = environment.clock().now().timeIntervalSince1970();
        // The stored version matches the running one, so the count and date are kept rather than
        // reset as they would be for a new version.
        defaults.setString(SMReviewMe::kCurrentVersionKey, QUENTA_VERSION);
        defaults.setDouble(SMReviewMe::kLaunchDateKey, first);
        defaults.setInteger(SMReviewMe::kLaunchCountKey, each.earlierLaunches);
        defaults.setBool(SMReviewMe::kDeclinedToRateKey, each.declined);
        reachability->set(each.network, each.network);
        // The days are turned into seconds. 15.01 days is 1,296,864 seconds, just past the
        // 1,296,000 of fifteen days, and the "just 15 days" case shows that exactly fifteen days
        // is not enough.
        environment.clock().advance(each.daysSinceFirst * 86400);
        auto review = SMReviewMe::make();
        review->appLaunched();
        environment.loop().runUntilIdle();
        EXPECT_EQ(review->prompt() != nullptr, each.prompts) << each.name;
        EXPECT_EQ(defaults.integerForKey(SMReviewMe::kLaunchCountKey), each.earlierLaunches + 1)
            << each.name;
        // A shown prompt is dismissed so the next case starts without a modal in front.
        if (review->prompt()) Application::shared().dismissModal(review->prompt().get());
    }
}

TEST_F(AppDelegateTest, TheStatusBarOverlayFollowsItsNotificationsAndItsLock) {
    QuentaAppAppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    auto& root = *delegate.rootVC();
    auto& notifications = *environment.environment().notifications;
    // The overlay shows the posted text in upper case, and the application's status bar message
    // carries it too.
    notifications.post(kShowStatusBarOverlayNotification, std::string("Register to sync"));
    EXPECT_TRUE(root.isOverlayShown());
    EXPECT_EQ(root.overlayText(), "REGISTER TO SYNC");
    EXPECT_EQ(Application::shared().state()["statusBarMessage"], "REGISTER TO SYNC");
    // While locked, resigning does not hide the overlay. Unlocking shows the last message again,
    // and only after that does resigning hide it.
    notifications.post(kStatusBarLockNotification);
    delegate.applicationWillResignActive();
    EXPECT_TRUE(root.isOverlayShown()) << "a locked overlay ignores hiding";
    notifications.post(kStatusBarUnlockNotification);
    EXPECT_TRUE(root.isOverlayShown()) << "unlocking shows the last message again";
    delegate.applicationWillResignActive();
    EXPECT_FALSE(root.isOverlayShown());
}

}  // namespace
