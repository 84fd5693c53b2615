#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dashboard/dashboard_content.h"
#include "dashboard/horizontal_real_time_dashboard_vc.h"
#include "dashboard/real_timer_dashboard_vc.h"
#include "dashboard/training_dashboard_vc.h"
#include "data/activity_configuration.h"
#include "history/activity_details_view.h"
#include "platform/notification_center.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/photo_picker_view.h"
#include "platform/ui/tab_bar_view.h"
#include "platform/ui/view_controller.h"
#include "recording/gps_alert_delegate.h"

class SMActivityRecorder;

// The screen an activity is recorded on. It builds and owns the recorder of one configuration for
// its whole life, shows a tab bar over the contents (timer, music, map, and training for an
// interval training or a race) and moves on to the details of the newest activity when a
// recording is saved or a workout completes ("GO_TO_ACTIVITY_DETAIL_SCREEN", heard only while the
// screen is in front, so that one save pushes one details screen). Its right bar button turns the timer sideways; while recording, paused
// or stopping the left place of the bar holds the camera, which takes a picture (or a file) only
// while recording. It watches for a missing fix (the no-fix monitor warns after 20 seconds
// without one, until the recorder can start) and tells the user in the status bar while the store
// cannot save. The first race and the first interval training ever recorded are introduced by an
// alert. A new recording needs a new screen. Main thread only.
class SMMainDashboardVC : public platform::ui::ViewController, public SMGPSAlertPresenter {
  public:
    enum Tab : int { kTabTimer = 1, kTabMusic = 2, kTabMap = 3, kTabTraining = 4 };
    static constexpr const char* kTimerTitle = "Timer";
    static constexpr const char* kMusicTitle = "Music";
    static constexpr const char* kMapTitle = "Map";
    static constexpr const char* kTrainingTitle = "Training";
    static constexpr const char* kFlipKey = "dashboard.timer.flip";
    static constexpr const char* kCameraKey = "dashboard.camera.title";
    static constexpr const char* kCameraNotRecordingKey = "dashboard.camera.notRecording";
    static constexpr const char* kCameraNotStoredKey = "dashboard.camera.notStored";
    static constexpr const char* kSaveFailedKey = "dashboard.saveFailed.status";
    static constexpr const char* kRaceAlertTitleKey = "dashboard.ghostrunnerstart.header";
    static constexpr const char* kRaceAlertMessageKey = "dashboard.ghostrunnerstart.msg";
    static constexpr const char* kRaceAlertButtonKey = "dashboard.ghostrunnerstart.ok";
    static constexpr const char* kIntervalAlertTitleKey = "dashboard.intervaltrainingstart.header";
    static constexpr const char* kIntervalAlertMessageKey = "dashboard.intervaltrainingstart.msg";
    static constexpr const char* kIntervalAlertButtonKey = "dashboard.intervaltrainingstart.ok";
    // Application-wide flags: each introduction is shown once, ever.
    static constexpr const char* kRaceAgainstAlertViewedKey = "RACEAGAINSTALERTVIEWED";
    static constexpr const char* kIntervalTrainingAlertViewedKey = "INTERVALTRAININGALERTVIEWED";
    // Application-wide flags of the details screen: it is already on its way, and the user came
    // back from a screen further on.
    static constexpr const char* kAlreadyLaunchActivityDetailKey =
        SMActivityDetailsView::kAlreadyLaunchActivityDetailKey;
    static constexpr const char* kReturnFromNextScreenKey = "RETURN_FROM_NEXT_SCREEN";
    static constexpr platform::ui::Rect kTabBarFrame{0, 431, 320, 49};
    // Over the left end of the navigation bar, where the back button is otherwise.
    static constexpr platform::ui::Rect kCameraButtonFrame{0, 20, 78, 44};

    explicit SMMainDashboardVC(SMActivityConfiguration activityConfig);
    ~SMMainDashboardVC() override;

    const std::shared_ptr<SMActivityRecorder>& activityRecorder() const {
        return activityRecorder_;
    }
    const SMActivityConfiguration& activityConfig() const { return activityConfig_; }
    // The content shown now, and the same seen as the one of its kind (none for another kind).
    const std::shared_ptr<SMDashboardContent>& currentVC() const { return currentVC_; }
    std::shared_ptr<SMRealTimerDashboardVC> timerView() const;
    std::shared_ptr<SMHorizontalRealTimeDashboardVC> horizontalView() const;
    std::shared_ptr<SMTrainingDashboardVC> trainingView() const;
    int currentTabBarState() const { return currentTabBarState_; }
    // The tags of the tabs shown, left to right.
    const std::vector<int>& tabTags() const { return tabTags_; }
    const std::shared_ptr<platform::ui::TabBarView>& tabBar() const { return tabBar_; }
    const std::shared_ptr<platform::ui::PhotoPickerView>& cameraButton() const {
        return cameraButton_;
    }
    const std::shared_ptr<SMGPSAlertDelegate>& gpsAlertDelegate() const {
        return gpsAlertDelegate_;
    }

    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    bool prefersLandscape() const override { return landscape_; }

    void toolBarButtonSelected(int tag);
    void showTimerView();
    void showMusicView();
    void showMapView();
    void showTrainingView();
    void showHorzontalTimerView();
    void unloadHorizViewAndRotate();
    void buttonStateChanged();
    // Stores the picture with the activity; refused (with the reason) unless recording.
    bool cameraButtonPressed(const std::string& image, std::string& error);
    void goToActivityDetailScreen();

    void presentAlert(const std::shared_ptr<SMGPSAlert>& alert) override;
    void openURL(const std::string& url) override;

  private:
    struct GpsAlertOnScreen;

    void addUITabBar();
    void showContentOfTab(int tag);
    void showOneTimeAlerts();
    void setCurrentVC(std::shared_ptr<SMDashboardContent> content);
    void observeSaves();
    void closeAnsweredGpsAlerts();

    SMActivityConfiguration activityConfig_;
    std::shared_ptr<SMActivityRecorder> activityRecorder_;
    std::shared_ptr<SMDashboardContent> currentVC_;
    std::shared_ptr<platform::ui::View> background_;
    std::shared_ptr<platform::ui::TabBarView> tabBar_;
    std::shared_ptr<platform::ui::PhotoPickerView> cameraButton_;
    std::vector<int> tabTags_;
    int currentTabBarState_ = kTabTimer;
    bool landscape_ = false;
    bool showsSaveFailure_ = false;
    std::thread::id mainThread_ = std::this_thread::get_id();
    std::vector<std::shared_ptr<GpsAlertOnScreen>> gpsAlerts_;
    std::shared_ptr<SMGPSAlertDelegate> gpsAlertDelegate_;
    std::vector<platform::ObserverToken> observers_;
    platform::ObserverToken detailObserver_;
};
