#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dashboard/real_timer_dashboard_vc.h"
#include "data/activity_configuration.h"
#include "history/activity_details_view.h"
#include "platform/notification_center.h"
#include "platform/ui/label_view.h"
#include "platform/ui/tab_bar_view.h"
#include "platform/ui/view_controller.h"

class SMActivityRecorder;

// The screen an activity is recorded on. It builds and owns the recorder of one configuration for
// its whole life, shows a tab bar over the contents (timer, music, map, and training for an
// interval training or a race) and moves on to the details of the newest activity when a
// recording is saved or a workout completes ("GO_TO_ACTIVITY_DETAIL_SCREEN", heard only while the
// screen is in front, so that one save pushes one details screen). Contents other than the timer
// are plain panels saying they are coming. A new recording needs a new screen. Main thread only.
class SMMainDashboardVC : public platform::ui::ViewController {
  public:
    enum Tab : int { kTabTimer = 1, kTabMusic = 2, kTabMap = 3, kTabTraining = 4 };
    static constexpr const char* kTimerTitle = "Timer";
    static constexpr const char* kMusicTitle = "Music";
    static constexpr const char* kMapTitle = "Map";
    static constexpr const char* kTrainingTitle = "Training";
    static constexpr const char* kComingPanelKey = "dashboard.content.coming";
    // Application-wide flags of the details screen: it is already on its way, and the user came
    // back from a screen further on.
    static constexpr const char* kAlreadyLaunchActivityDetailKey =
        SMActivityDetailsView::kAlreadyLaunchActivityDetailKey;
    static constexpr const char* kReturnFromNextScreenKey = "RETURN_FROM_NEXT_SCREEN";
    static constexpr platform::ui::Rect kTabBarFrame{0, 431, 320, 49};

    explicit SMMainDashboardVC(SMActivityConfiguration activityConfig);
    ~SMMainDashboardVC() override;

    const std::shared_ptr<SMActivityRecorder>& activityRecorder() const {
        return activityRecorder_;
    }
    const SMActivityConfiguration& activityConfig() const { return activityConfig_; }
    // The timer content while the timer tab is shown, else none.
    const std::shared_ptr<SMRealTimerDashboardVC>& timerView() const { return timerView_; }
    int currentTabBarState() const { return currentTabBarState_; }
    // The tags of the tabs shown, left to right.
    const std::vector<int>& tabTags() const { return tabTags_; }
    const std::shared_ptr<platform::ui::TabBarView>& tabBar() const { return tabBar_; }

    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

    void toolBarButtonSelected(int tag);
    void showTimerView();
    void goToActivityDetailScreen();

  private:
    void addUITabBar();
    void showComingContent(const char* title);
    void setCurrentViews(std::vector<std::shared_ptr<platform::ui::View>> views);

    SMActivityConfiguration activityConfig_;
    std::shared_ptr<SMActivityRecorder> activityRecorder_;
    std::shared_ptr<SMRealTimerDashboardVC> timerView_;
    std::shared_ptr<platform::ui::TabBarView> tabBar_;
    std::vector<int> tabTags_;
    std::vector<std::shared_ptr<platform::ui::View>> currentViews_;
    int currentTabBarState_ = kTabTimer;
    platform::ObserverToken detailObserver_;
};
