#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../recording/recorder_test_support.h"
#include "dashboard/main_dashboard_vc.h"
#include "data/work_out_dao.h"
#include "forms/picker_cell_render.h"
#include "forms/widget_render_vc.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"

namespace workouts_test {

// A first-start store and GPS manager (no recorder of its own), with the workout screens driven
// on a navigation stack from a plain root screen.
class WorkoutScreensTest : public recording_test::RecorderTest {
  protected:
    WorkoutScreensTest() {
        recorder->killTimers();
        recorder.reset();
        navigation = std::make_shared<platform::ui::NavigationController>(
            std::make_shared<platform::ui::ViewController>());
        platform::ui::Application::shared().setRootNavigationController(navigation);
    }

    ~WorkoutScreensTest() override {
        // A recording screen opened by a test takes its recorder with it.
        if (auto* screen = recordingScreen()) screen->activityRecorder()->killTimers();
    }

    void show(std::shared_ptr<platform::ui::ViewController> screen) {
        navigation->pushViewController(std::move(screen), false);
    }
    void back() { navigation->popViewControllerAnimated(false); }

    template <typename T>
    T* top() {
        return dynamic_cast<T*>(&navigation->topViewController());
    }
    SMMainDashboardVC* recordingScreen() { return top<SMMainDashboardVC>(); }

    SMWidgetRenderVC& form() {
        return dynamic_cast<SMWidgetRenderVC&>(navigation->topViewController());
    }

    // The labels of a section's rows as shown.
    std::vector<std::string> rowLabels(int section) {
        std::vector<std::string> labels;
        for (int row = 0; row < form().numberOfRowsInSection(section); ++row)
            labels.push_back(form().getWidgetWithIndexPath({section, row})->mainLabel());
        return labels;
    }

    // Opens the picker of a row, settles it on one row per column and closes it with Done.
    void pick(SMIndexPath path, const std::vector<std::pair<int, int>>& rowsByColumn) {
        auto* cell = dynamic_cast<SMPickerCellRender*>(form().cellForRow(path));
        ASSERT_NE(cell, nullptr) << "a picker row";
        form().tapRow(path);
        ASSERT_TRUE(cell->isEditing()) << "the picker opened";
        for (const auto& [column, row] : rowsByColumn) cell->pickerDidSelectRow(row, column);
        cell->doneButtonPressed();
    }

    void pressRight() { navigation->topViewController().rightButton()->action(); }
    void pressLeft() { navigation->topViewController().leftButton()->action(); }

    std::string frontAlertTitle() {
        auto alert = platform::ui::Application::shared().frontAlert();
        return alert ? alert->title() : "";
    }
    std::string frontAlertMessage() {
        auto alert = platform::ui::Application::shared().frontAlert();
        return alert ? alert->message() : "";
    }
    void dismissAlert() {
        auto alert = platform::ui::Application::shared().frontAlert();
        ASSERT_NE(alert, nullptr);
        alert->clickButtonAtIndex(0);
    }

    std::shared_ptr<platform::ui::NavigationController> navigation;
};

}  // namespace workouts_test
