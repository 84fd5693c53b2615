/*
 * Shared fixture and helpers for recording-screen tests. MainDashboardTest stops and drops the
 * base fixture's recorder, sets a fresh navigation stack as the application's root, and pushes a
 * dashboard screen. The screen's own recorder then becomes `recorder`, so everything the base
 * fixture does through `recorder` reaches the screen's recorder. Accessors reach the timer view,
 * its buttons and its main panel. `textsOf` and `draws` read the texts from the panel's last
 * display list. `choose` and `answerDiscard` click the frontmost action sheet or alert.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../recording/recorder_test_support.h"
#include "dashboard/main_dashboard_vc.h"
#include "data/work_out_dao.h"
#include "data/workout.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"

namespace dashboard_test {

using platform::ui::Application;
using platform::ui::DrawCommand;
using State = SMActivityRecorder;

// The texts of a drawn view's last display list, in the order drawn.
inline std::vector<std::string> textsOf(const platform::ui::DrawingView& view) {
    // Only text commands count; shapes and other drawing are skipped, so the order is that of the
    // texts alone.
    std::vector<std::string> texts;
    for (const auto& command : view.displayList().commands())
        if (command.kind == DrawCommand::Kind::text) texts.push_back(command.text);
    return texts;
}

// True only for an exact match of a whole drawn text.
inline bool draws(const platform::ui::DrawingView& view, const std::string& text) {
    const auto texts = textsOf(view);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The recording screen pushed over a plain screen, with its own recorder in place of the
// fixture's.
class MainDashboardTest : public recording_test::RecorderTest {
  protected:
    MainDashboardTest() {
        // The base fixture's recorder has its timers stopped before it is dropped.
        recorder->killTimers();
        recorder.reset();
        navigation = std::make_shared<platform::ui::NavigationController>(
            std::make_shared<platform::ui::ViewController>());
        Application::shared().setRootNavigationController(navigation);
        screen = open();
    }

    // Each call pushes another screen and repoints `recorder` at that screen's recorder; with no
    // workout given, the configuration gets a null workout.
    std::shared_ptr<SMMainDashboardVC> open(std::shared_ptr<SMWorkout> workout = nullptr) {
        auto screen =
            std::make_shared<SMMainDashboardVC>(SMActivityConfiguration(running, workout));
        navigation->pushViewController(screen, false);
        recorder = screen->activityRecorder();
        return screen;
    }

    // Valid only while the timer tab is shown, since `timerView()` is null on another tab.
    SMRealTimerDashboardVC& timer() { return *screen->timerView(); }
    const SMTimerButtonsView& buttons() { return timer().buttonBarView(); }

    // The texts the main panel drew last, top to bottom as drawn.
    std::vector<std::string> panelTexts() { return textsOf(*timer().mainPanelView()); }
    bool panelShows(const std::string& text) { return draws(*timer().mainPanelView(), text); }

    platform::ui::ActionSheet& stopChoices() {
        auto sheet = Application::shared().frontActionSheet();
        EXPECT_NE(sheet, nullptr) << "the stop choices are shown";
        return *sheet;
    }
    // The button is found by its localized title and clicked by its index.
    void choose(const char* key) {
        auto& sheet = stopChoices();
        const auto& titles = sheet.buttons();
        const auto at = std::find(titles.begin(), titles.end(), platform::localizedString(key));
        ASSERT_NE(at, titles.end()) << key;
        sheet.clickButtonAtIndex(static_cast<int>(at - titles.begin()));
    }
    // The caller passes the button index; the title check makes sure the alert is the discard
    // question.
    void answerDiscard(int index) {
        auto alert = Application::shared().frontAlert();
        ASSERT_NE(alert, nullptr) << "discarding asks first";
        EXPECT_EQ(alert->title(),
                  platform::localizedString(SMRealTimerDashboardVC::kDeleteAlertTitleKey));
        alert->clickButtonAtIndex(index);
    }

    // A failed ASSERT in a helper returns from the helper only, so the test goes on after it.
    void startFromTheScreen() {
        becomeReady();
        buttons().startButton()->press();
        ASSERT_EQ(recorder->state(), State::kActivityStateRecording);
    }

    std::shared_ptr<platform::ui::NavigationController> navigation;
    std::shared_ptr<SMMainDashboardVC> screen;
};

}  // namespace dashboard_test
