/*
 * Drives the main recording dashboard through the shared dashboard fixture. It covers stopping
 * upright and sideways, and the sideways layout with its way back to upright. It also checks that
 * a photo is accepted only while recording, and the timing of the GPS fix warnings, including the
 * location services alert. The last tests cover the status bar message after a failed save, and
 * the race and interval introductions that appear only the first time. Time passes only when the
 * test moves the fixture's clock, so each alert check sits right after a known amount of time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "dashboard/main_dashboard_vc.h"
#include "dashboard_test_support.h"
#include "data/object_context.h"
#include "data/photo.h"
#include "platform/crypto.h"
#include "platform/ui/message_view_controller.h"
#include "recording/gps_notifications.h"
#include "stats/workout_calculator.h"
#include "test_paths.h"

namespace {

using namespace dashboard_test;

// Adds helpers for the sideways timer, the turn back to upright and picking a photo through the
// camera button.
class RecordingScreenTest : public MainDashboardTest {
  protected:
    // The sideways timer belongs to the horizontal view, not to the upright timer the fixture's
    // `timer()` gives.
    SMRealTimerDashboardVC& sideways() { return screen->horizontalView()->timerView(); }
    void turnUpright() {
        screen->horizontalView()->rotateButton()->press();
        // The screen turns once the press is done with.
        environment.loop().runUntilIdle();
    }
    // Sends the bytes to the camera button the way a picked photo arrives, as a "photo" event with
    // a PNG type and base64 data. It returns the handler's answer, and on refusal `error` holds
    // the reason.
    bool pickPhoto(const std::string& bytes, std::string& error) {
        return screen->cameraButton()->handleEvent(
            "photo",
            {{"mime", "image/png"},
             {"data", platform::crypto::base64Encode(std::span(
                          reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))}},
            error);
    }
    // Reads an icon from the web folder two levels above the fixtures folder, as raw bytes. A
    // missing file gives an empty string, which the size check in the photo test catches.
    static std::string pngFile() {
        const auto path = std::filesystem::path(QUENTA_TEST_FIXTURES).parent_path().parent_path() /
                          "web" / "icons" / "icon-192.png";
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(RecordingScreenTest, SavingUprightOpensTheDetailsAndSidewaysStaysOnTheScreen) {
    // Each round pops back to the root and opens a new screen, so the sideways round does not
    // inherit the upright round's finished activity.
    for (const bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "sideways" : "upright");
        navigation->popToRootViewControllerAnimated(false);
        screen = open();
        if (landscape) screen->showHorzontalTimerView();
        auto& view = landscape ? sideways() : timer();
        becomeReady();
        view.buttonBarView().startButton()->press();
        move(20);
        advance(3);
        view.buttonBarView().stopButton()->press();
        // The same stop button pauses when upright but holds a soft stop when sideways. After
        // Save, only the upright screen leaves the top of the navigation stack.
        EXPECT_EQ(recorder->state(),
                  landscape ? State::kActivityStateSoftStop : State::kActivityStatePaused);
        const auto activity = recorder->currentActivity();
        choose(SMRealTimerDashboardVC::kStopOptionsSaveKey);
        EXPECT_EQ(activity->state(), State::kActivityStateComplete);
        EXPECT_EQ(&navigation->topViewController() == screen.get(), landscape);
    }
}

TEST_F(RecordingScreenTest, SidewaysTheTimerTakesTheWholeScreenAndStopHoldsASoftStop) {
    startFromTheScreen();
    screen->showHorzontalTimerView();
    // Sideways, the screen asks for landscape, hides the tab bar, reports "landscape" in the
    // application state and moves the camera button to the horizontal frame.
    EXPECT_TRUE(screen->prefersLandscape());
    EXPECT_TRUE(screen->tabBar()->hidden());
    const auto state = Application::shared().state();
    EXPECT_EQ(state["orientation"], "landscape");
    EXPECT_EQ(screen->cameraButton()->frame(), SMHorizontalRealTimeDashboardVC::kCameraButtonFrame);

    sideways().buttonBarView().stopButton()->press();
    EXPECT_EQ(recorder->state(), State::kActivityStateSoftStop);
    // Discard is chosen and its question answered with the first button; Cancel then closes the
    // options. The recorder must end up recording, not still soft-stopped.
    choose(SMRealTimerDashboardVC::kStopOptionsDiscardKey);
    answerDiscard(0);
    choose(SMRealTimerDashboardVC::kStopOptionsCancelKey);
    EXPECT_EQ(recorder->state(), State::kActivityStateRecording) << "carrying on records again";

    // Turning upright must undo every sideways change, including the upright timer and its stop
    // button.
    turnUpright();
    EXPECT_FALSE(screen->prefersLandscape());
    EXPECT_FALSE(screen->tabBar()->hidden());
    ASSERT_NE(screen->timerView(), nullptr);
    EXPECT_FALSE(screen->timerView()->isLandscape());
    EXPECT_EQ(screen->cameraButton()->frame(), SMMainDashboardVC::kCameraButtonFrame);
    EXPECT_FALSE(buttons().stopButton()->hidden());
    EXPECT_EQ(Application::shared().state()["orientation"], "portrait");
}

TEST_F(RecordingScreenTest, ThePhotoIsStoredWhileRecordingAndRefusedOtherwise) {
    // The camera button appears only once recording has started, and stays visible through a
    // pause.
    EXPECT_TRUE(screen->cameraButton()->hidden()) << "no camera before the recording starts";
    startFromTheScreen();
    move(10);
    advance(2);
    EXPECT_FALSE(screen->cameraButton()->hidden());
    const auto png = pngFile();
    ASSERT_GT(png.size(), 100u);
    std::string error;
    ASSERT_TRUE(pickPhoto(png, error)) << error;
    const auto photos = dao.getPhotosForActivity(recorder->currentActivity());
    ASSERT_EQ(photos.size(), 1u);
    const auto stored = photos.front()->loadData();
    ASSERT_TRUE(stored.has_value());
    // The stored data must still begin with the PNG signature, so the photo was decoded from
    // base64 rather than stored as text.
    EXPECT_EQ(stored->substr(0, 4), std::string("\x89PNG", 4));

    buttons().pauseButton()->press();
    EXPECT_FALSE(screen->cameraButton()->hidden()) << "still shown while paused";
    error.clear();
    // While paused the pick is refused with the localized reason, and the photo count stays at
    // one.
    EXPECT_FALSE(pickPhoto(png, error));
    EXPECT_EQ(error, platform::localizedString(SMMainDashboardVC::kCameraNotRecordingKey));
    EXPECT_EQ(dao.getPhotosForActivity(recorder->currentActivity()).size(), 1u);
}

TEST_F(RecordingScreenTest, WithoutAFixTheUserIsWarnedUntilTheRecordingCanStart) {
    // The first warning falls between 19.9 s and 20.1 s with message 0. After it is dismissed,
    // message 1 comes no later than 30.1 s more.
    advance(19.9);
    EXPECT_EQ(Application::shared().frontAlert(), nullptr);
    advance(0.2);
    auto warning = Application::shared().frontAlert();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->title(), platform::localizedString("gpslockalert.title"));
    EXPECT_EQ(warning->message(), platform::localizedString("gpslockalert.msg.0"));
    warning->clickButtonAtIndex(0);
    EXPECT_EQ(Application::shared().frontAlert(), nullptr);
    advance(30.1);
    warning = Application::shared().frontAlert();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->message(), platform::localizedString("gpslockalert.msg.1"));

    // A fix enables the start button and removes the open warning, and 60 s more bring no new one.
    becomeReady();
    EXPECT_TRUE(buttons().startButton()->enabled());
    EXPECT_EQ(Application::shared().frontAlert(), nullptr) << "a fix takes the warning away";
    advance(60);
    EXPECT_EQ(Application::shared().frontAlert(), nullptr) << "and no more come";
}

TEST_F(RecordingScreenTest, RefusedLocationAccessTurnsTheWarningIntoTheSettingsAlert) {
    // After the location-cancelled notification, the warning at 20 s is the location services
    // alert with Settings and Cancel buttons, not the GPS lock message.
    environment.environment().notifications->post(kLocationCancelledNotification);
    advance(20.1);
    const auto warning = Application::shared().frontAlert();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->message(),
              "Turn On Location Services to Allow Quenta to Determine Your Location");
    EXPECT_EQ(warning->buttons(), (std::vector<std::string>{"Settings", "Cancel"}));
}

TEST_F(RecordingScreenTest, AFailedSaveIsShownInTheStatusBarUntilASaveWorks) {
    startFromTheScreen();
    // A save failure notification puts the save-failed text in the status bar. The recorder's next
    // successful save, after some movement and 2 s, clears it.
    environment.environment().notifications->post(data::kObjectContextSaveFailedNotification,
                                                  std::string("disk full"));
    EXPECT_EQ(Application::shared().statusBarMessage(),
              platform::localizedString(SMMainDashboardVC::kSaveFailedKey));
    move(10);
    advance(2);
    EXPECT_EQ(Application::shared().statusBarMessage(), "") << "the recorder's next save worked";

    environment.environment().notifications->post(data::kObjectContextSaveFailedNotification,
                                                  std::string("disk full"));
    // A second failure is shown and then cleared when the screen is popped and the test drops its
    // own reference.
    navigation->popViewControllerAnimated(false);
    screen.reset();
    EXPECT_EQ(Application::shared().statusBarMessage(), "") << "the message leaves with the screen";
}

TEST_F(RecordingScreenTest, TheRaceAndIntervalIntroductionsAreShownOnceEver) {
    // One DAO and one stored track serve both cases; the lambdas capture them by reference, so
    // both must outlive the loop.
    SMWorkOutDAO workouts;
    auto track = dao.addActivityWithStartTime(platform::Date(0), nullptr);
    const struct {
        const char* name;
        std::function<std::shared_ptr<SMWorkout>()> make;
        const char* titleKey;
    } cases[] = {
        {"race",
         [&] {
             auto workout = workouts.createNewWorkoutWithType(stats::kRaceAgainstWorkout);
             workouts.createNewRaceAgainstWithParentWorkout(workout, "Sunday", track, 0);
             return workout;
         },
         SMMainDashboardVC::kRaceAlertTitleKey},
        {"interval training",
         [&] {
             auto workout = workouts.createNewWorkoutWithType(stats::kIntervalTrainingWorkout);
             workouts.createIntervalObjectWithWorkout(workout, true);
             return workout;
         },
         SMMainDashboardVC::kIntervalAlertTitleKey},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Every open gets a new workout of the same kind. The second open shows no alert, so the
        // introduction is remembered per kind of workout, not per workout.
        for (int recording = 0; recording < 2; ++recording) {
            navigation->popToRootViewControllerAnimated(false);
            screen = open(each.make());
            auto alert = Application::shared().frontAlert();
            if (recording == 0) {
                ASSERT_NE(alert, nullptr);
                EXPECT_EQ(alert->title(), platform::localizedString(each.titleKey));
                alert->clickButtonAtIndex(0);
            } else {
                EXPECT_EQ(alert, nullptr) << "the second time";
            }
        }
    }
}

}  // namespace
