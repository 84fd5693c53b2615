/*
 * Drives the report, personal-best and photo screens. The fixture fixes the clock at 09:00 on 11
 * March 2026, and show makes a screen the root of a new navigation stack. rows reads a section as
 * each row's main label, followed by its value when there is one. Tests tap rows and follow the
 * pushed screens with top, which gives null when the top screen is of another type. They then
 * check chart data, row texts and the calls a screen sends to its page.
 */
#include <gtest/gtest.h>

#include <vips/vips8>

#include "data/work_out_dao.h"
#include "history/activity_details_view.h"
#include "history/personal_best_list_vc.h"
#include "history/personal_best_vc.h"
#include "history/photos_vc.h"
#include "history/race_against_splits_vc.h"
#include "history/report_list_vc.h"
#include "history/summary_report_vc.h"
#include "history_fixture.h"
#include "platform/image.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"

namespace {

using history_test::HistoryTest;

class ReportAndBestsScreensTest : public HistoryTest {
  protected:
    ReportAndBestsScreensTest() { environment.clock().setNow(at("2026-03-11 09:00:00")); }

    void show(std::shared_ptr<platform::ui::ViewController> root) {
        navigation = std::make_shared<platform::ui::NavigationController>(std::move(root));
        platform::ui::Application::shared().setRootNavigationController(navigation);
        environment.loop().runUntilIdle();
    }
    template <typename T>
    T* top() {
        return dynamic_cast<T*>(&navigation->topViewController());
    }
    static std::vector<std::string> rows(SMWidgetRenderVC& screen, int section) {
        std::vector<std::string> shown;
        for (int row = 0; row < screen.numberOfRowsInSection(section); ++row) {
            const auto item = screen.getWidgetWithIndexPath({section, row});
            shown.push_back(item->mainLabel() + (item->value().empty() ? "" : " " + item->value()));
        }
        return shown;
    }

    std::shared_ptr<SMActivityType> running = addType("Running");
    std::shared_ptr<platform::ui::NavigationController> navigation;
};

TEST_F(ReportAndBestsScreensTest, SummaryReportStartsMonthlyAndFollowsTheSwitch) {
    // Activities in February and March give one point per month in the monthly view: 800 and 500
    // cal.
    addActivity(running, at("2026-02-20 08:00:00"), {.km = 12, .burned = 800});
    addActivity(running, at("2026-03-09 08:00:00"), {.km = 8, .burned = 500});
    show(std::make_shared<SMReportListVC>());
    auto& list = *top<SMReportListVC>();
    EXPECT_EQ(rows(list, 0),
              (std::vector<std::string>{platform::localizedString(SMReportListVC::kDistanceKey),
                                        platform::localizedString(SMReportListVC::kEnergyKey)}));
    list.tapRow({0, 1});
    environment.loop().runUntilIdle();
    auto* report = top<SMSummaryReportVC>();
    ASSERT_NE(report, nullptr);
    const auto energy = platform::localizedString(SMReportListVC::kEnergyKey);
    EXPECT_EQ(report->title(), energy + " Monthly");
    // Index 1 is the monthly choice the report opens with, and selecting index 0 switches it to
    // weekly.
    EXPECT_EQ(report->segmentedView()->selected(), 1);
    EXPECT_EQ(report->chartView()->chart().labels, (std::vector<std::string>{"Feb", "Mar"}));
    EXPECT_EQ(report->chartView()->chart().yTitle, "cal");
    EXPECT_EQ(report->chartView()->chart().series[0].values,
              (std::vector<std::optional<double>>{800, 500}));

    std::string error;
    ASSERT_TRUE(report->segmentedView()->handleEvent("select", {{"index", 0}}, error)) << error;
    EXPECT_EQ(report->title(), energy + " Weekly");
    // Weeks are labelled by their first day. 20 Feb falls in the Feb 15 week and 9 Mar in the Mar
    // 08 week, and the two empty weeks between them read 0.
    EXPECT_EQ(report->chartView()->chart().labels,
              (std::vector<std::string>{"Feb 15", "Feb 22", "Mar 01", "Mar 08"}));
    EXPECT_EQ(report->chartView()->chart().series[0].values,
              (std::vector<std::optional<double>>{800, 0, 0, 500}));
}

TEST_F(ReportAndBestsScreensTest, BestsOfATypeOpenTheActivityThatHoldsThem) {
    addType("Cycling");
    auto run = addActivity(running, at("2026-03-09 08:00:00"), {.km = 2}, "Fast");
    // 1 km takes 290 s = 04:50, and 2 km takes 290 + 3700 = 3990 s = 01:06:30.
    addSplits(run, 1, {290, 3700});
    show(std::make_shared<SMPersonalBestVC>());
    auto& start = *top<SMPersonalBestVC>();
    // Types appear in the order they were added. Section 1 lists race-against workouts, of which
    // there are none yet.
    EXPECT_EQ(rows(start, 0), (std::vector<std::string>{"Running", "Cycling"}));
    EXPECT_EQ(
        rows(start, 1),
        (std::vector<std::string>{platform::localizedString(SMPersonalBestVC::kNoWorkoutsKey)}));

    start.tapRow({0, 0});
    environment.loop().runUntilIdle();
    auto* list = top<SMPersonalBestListVC>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(rows(*list, 0), (std::vector<std::string>{"1.00 km 04:50", "2.00 km 01:06:30"}));
    EXPECT_FALSE(list->signpost());
    list->tapRow({0, 1});
    environment.loop().runUntilIdle();
    auto* details = top<SMActivityDetailsView>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->selectedActivity(), run);
    EXPECT_FALSE(details->rightButton()) << "opened from a list, not after a recording";

    navigation->popToRootViewControllerAnimated();
    // Cycling has no splits, so its list holds only the no-times row and shows its help.
    start.tapRow({0, 1});
    environment.loop().runUntilIdle();
    auto* empty = top<SMPersonalBestListVC>();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(
        rows(*empty, 0),
        (std::vector<std::string>{platform::localizedString(personal_best_rows::kNoTimesKey)}));
    EXPECT_TRUE(empty->signpost()) << "the help says where times come from";
}

TEST_F(ReportAndBestsScreensTest, RaceAgainstShowsTheBestRaceAndTheTrackBests) {
    auto track =
        addActivity(running, at("2026-03-01 08:00:00"), {.km = 2, .seconds = 700}, "Track");
    // The track splits 340 and 350 give 05:40 and 690 s = 11:30.
    addSplits(track, 1, {340, 350});
    SMWorkOutDAO workouts;
    auto workout = workouts.createNewWorkoutWithType(1);
    workout->setLabel("Lake loop");
    workouts.createNewRaceAgainstWithParentWorkout(workout, "Lake loop", track, 0);
    show(std::make_shared<SMPersonalBestVC>());
    auto& start = *top<SMPersonalBestVC>();
    // A race-against row reads as the type, a spaced colon and the workout label.
    EXPECT_EQ(rows(start, 1), (std::vector<std::string>{"Running : Lake loop"}));

    start.tapRow({1, 0});
    environment.loop().runUntilIdle();
    auto* race = top<SMRaceAgainstSplitsVC>();
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->title(), "Running : Lake loop");
    EXPECT_EQ(
        rows(*race, 0),
        (std::vector<std::string>{platform::localizedString(personal_best_rows::kNoTimesKey)}))
        << "never raced";
    EXPECT_EQ(rows(*race, 1), (std::vector<std::string>{"1.00 km 05:40", "2.00 km 11:30"}));

    // Raced twice: the faster race shows; the track shows only when strictly faster.
    for (double seconds : {720.0, 690.9}) {
        auto raced = addActivity(running, at("2026-03-05 08:00:00"), {.km = 2, .seconds = seconds});
        raced->setWorkout(workout);
        SMActivityDAO().saveUpdates();
    }
    // This screen is built after the races are saved to the workout.
    auto again = std::make_shared<SMRaceAgainstSplitsVC>(workout);
    navigation->pushViewController(again);
    environment.loop().runUntilIdle();
    EXPECT_EQ(rows(*again, 0),
              (std::vector<std::string>{
                  platform::localizedString(SMRaceAgainstSplitsVC::kBestTimeKey) + " 11:30"}));
    // 690.9 s beats both 720 s and the track's 700 s. The row shows it as 11:30, with the fraction
    // dropped.
    EXPECT_EQ(again->bestTimeActivity()->duration(), 690.9);
}

TEST_F(ReportAndBestsScreensTest, PhotosGoToThePageAsPictures) {
    auto run = addActivity(running, at("2026-03-09 08:00:00"), {.km = 2});
    SMActivityDAO dao;
    auto segment = dao.addTimedSegmentWithStartTime(at("2026-03-09 08:00:00"), run);
    // This GPS sample has no location and serves only to attach the photo to.
    auto sample = dao.addGPSDataToActivity(run, segment, std::nullopt, 0);
    platform::decodeImage("");  // starts the image library
    void* buffer = nullptr;
    size_t size = 0;
    (vips::VImage::black(4, 3) + 200)
        .cast(VIPS_FORMAT_UCHAR)
        .write_to_buffer(".jpg", &buffer, &size);
    // vips allocates the buffer with glib, so g_free releases it once it is copied into picture.
    const std::string picture(static_cast<const char*>(buffer), size);
    g_free(buffer);
    auto photo = dao.createSMPhotoWithActivity(run, sample, picture);
    ASSERT_TRUE(photo);
    dao.saveUpdates();
    // This photo record has a uuid but no stored file.
    auto gone = dao.createPhotoWithUuid("ABCD-MISSING");
    auto photos = dao.getPhotosForActivity(run);
    photos.push_back(gone);

    auto screen = std::make_shared<SMPhotosVC>(photos);
    show(screen);
    // Showing the screen sends exactly one call to its page.
    ASSERT_EQ(screen->page()->calls().size(), 1u);
    const auto& call = screen->page()->calls().back();
    EXPECT_EQ(call.function, SMPhotosVC::kShowPhotosCall);
    ASSERT_EQ(call.arguments.at(0).size(), 1u) << "a photo without its file is left out";
    // The JPEG reaches the page as a PNG data URL.
    EXPECT_EQ(call.arguments[0][0].get<std::string>().rfind("data:image/png;base64,iVBORw0KGgo", 0),
              0u);
}

}  // namespace
