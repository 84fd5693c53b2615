#include "dashboard/main_dashboard_vc.h"

#include <algorithm>

#include "dashboard/filled_panel_view.h"
#include "data/activity_dao.h"
#include "data/workout.h"
#include "history/activity_details_view.h"
#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"
#include "recording/activity_recorder.h"
#include "recording/recorder_notifications.h"

using platform::ui::Anchor;
using platform::ui::Rect;

namespace {

struct TabLook {
    int tag;
    const char* title;
    const char* image;
};

constexpr TabLook kTabLooks[] = {
    {SMMainDashboardVC::kTabTimer, SMMainDashboardVC::kTimerTitle, "icon-timer.png"},
    {SMMainDashboardVC::kTabMusic, SMMainDashboardVC::kMusicTitle, "icon-music.png"},
    {SMMainDashboardVC::kTabMap, SMMainDashboardVC::kMapTitle, "icon-map.png"},
    {SMMainDashboardVC::kTabTraining, SMMainDashboardVC::kTrainingTitle, "icon-intervals.png"},
};

const TabLook& lookOf(int tag) {
    return *std::find_if(std::begin(kTabLooks), std::end(kTabLooks),
                         [tag](const TabLook& look) { return look.tag == tag; });
}

constexpr Rect kComingPanelFrame{20, 100, 280, 120};
// Below the status bar and the navigation bar, down to the foot of the page.
constexpr Rect kContentFrame{0, 64, 320, 416};
const platform::ui::Color kBackgroundColor{0.03, 0.035, 0.04, 1};

}  // namespace

SMMainDashboardVC::SMMainDashboardVC(SMActivityConfiguration activityConfig)
    : activityConfig_(std::move(activityConfig)),
      activityRecorder_(SMActivityRecorder::initWithActivityConfig(activityConfig_)) {
    setTitle(kTimerTitle);
}

SMMainDashboardVC::~SMMainDashboardVC() {
    // Leaving in the middle of a recording keeps it: stored paused, it is offered back at the next
    // start, rather than positions going on into an activity no screen shows.
    if (activityRecorder_->state() == SMActivityRecorder::kActivityStateRecording)
        activityRecorder_->pause();
    activityRecorder_->killTimers();
}

void SMMainDashboardVC::viewDidLoad() {
    auto background = std::make_shared<SMFilledPanelView>(kContentFrame, kBackgroundColor);
    background->setAnchor(Anchor::fill);
    addSubview(background);
    addUITabBar();
    showTimerView();
}

void SMMainDashboardVC::addUITabBar() {
    tabTags_ = {kTabTimer, kTabMusic, kTabMap};
    const auto& workout = activityConfig_.workoutInContext();
    if (workout && !workout->customGoal() &&
        (workout->intervalTraining() || workout->raceAgainst()))
        tabTags_.push_back(kTabTraining);
    std::vector<platform::ui::TabBarItem> items;
    for (int tag : tabTags_) items.push_back({lookOf(tag).title, lookOf(tag).image});
    tabBar_ = std::make_shared<platform::ui::TabBarView>(kTabBarFrame, std::move(items));
    tabBar_->setAnchor(Anchor::bottom);
    tabBar_->setSelected(0);
    tabBar_->setOnSelect([this](int index) { toolBarButtonSelected(tabTags_.at(index)); });
    addSubview(tabBar_);
}

void SMMainDashboardVC::toolBarButtonSelected(int tag) {
    if (tag == currentTabBarState_) return;
    const auto index = std::find(tabTags_.begin(), tabTags_.end(), tag) - tabTags_.begin();
    if (index == static_cast<long>(tabTags_.size())) return;
    tabBar_->setSelected(static_cast<int>(index));
    if (tag == kTabTimer) {
        showTimerView();
        return;
    }
    currentTabBarState_ = tag;
    showComingContent(lookOf(tag).title);
}

void SMMainDashboardVC::showTimerView() {
    setTitle(kTimerTitle);
    currentTabBarState_ = kTabTimer;
    timerView_ = SMRealTimerDashboardVC::initWithActivityRecorder(activityRecorder_);
    setCurrentViews(timerView_->views());
    // A drawing view records nothing until it is asked to draw.
    timerView_->mainPanelView()->setNeedsDisplay();
}

void SMMainDashboardVC::showComingContent(const char* title) {
    setTitle(title);
    timerView_.reset();
    auto panel = std::make_shared<platform::ui::LabelView>(
        kComingPanelFrame, platform::localizedString(kComingPanelKey));
    panel->setFont(17, false);
    panel->setColor({1, 1, 1, 1});
    panel->setLines(0);
    panel->setAlignment(platform::ui::TextAlignment::center);
    setCurrentViews({panel});
}

void SMMainDashboardVC::setCurrentViews(std::vector<std::shared_ptr<platform::ui::View>> views) {
    for (const auto& view : currentViews_) removeSubview(view.get());
    currentViews_ = std::move(views);
    for (const auto& view : currentViews_) addSubview(view);
    setNeedsDisplay();
}

void SMMainDashboardVC::viewDidAppear() {
    detailObserver_ = platform::env().notifications->addObserver(
        kGoToActivityDetailScreenNotification,
        [this](const platform::Notification&) { goToActivityDetailScreen(); });
}

void SMMainDashboardVC::viewWillDisappear() {
    detailObserver_.reset();
}

void SMMainDashboardVC::goToActivityDetailScreen() {
    auto& defaults = *platform::env().defaults;
    if (defaults.boolForKey(kAlreadyLaunchActivityDetailKey)) return;
    defaults.removeObject(kReturnFromNextScreenKey);
    defaults.synchronize();
    const auto activities = SMActivityDAO().getActivitiesListWithError(nullptr, false);
    if (activities.empty()) return;
    auto details = std::make_shared<SMActivityDetailsView>(activities.front());
    if (auto* navigation = navigationController()) navigation->pushViewController(details);
}
