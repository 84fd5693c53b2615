#pragma once

#include <memory>
#include <vector>

#include "data/activity.h"
#include "data/activity_configuration.h"
#include "data/profile.h"
#include "forms/widget_render_vc.h"
#include "history/activity_details_view.h"
#include "platform/notification_center.h"

// The home of the application: the logo, a one-tap start with the last configuration, one row per
// activity type, the two newest activities, personal bests and reports, and the interval-training
// set-up. When its view loads it takes back an activity the last run left unfinished and opens
// the recording screen for it at once. Its left button opens the settings. Screens not built yet
// are plain screens saying what is coming. Main thread only; main thread's store context.
class SMLaunchPadVC : public SMWidgetRenderVC {
  public:
    static constexpr const char* kTitleKey = "launchpad.title";
    static constexpr const char* kSettingsButtonKey = "launchpad.button.settings";
    static constexpr const char* kLogoImage = "logoHeaderGraphic.png";
    static constexpr const char* kQuickStartHeaderKey = "launchpad.sectionheader.quickstart";
    static constexpr const char* kQuickStartIconKey = "launchpad.sectionheader.quickstart.icon";
    static constexpr const char* kStartActivityHeaderKey = "launchpad.sectionheader.startactivity";
    static constexpr const char* kHistoryHeaderKey = "launchpad.sectionheader.activityhistory";
    static constexpr const char* kMoreHistoryKey = "launchpad.moreHistory.activityhistory";
    static constexpr const char* kMoreHistoryIconKey = "launchpad.select.moreHistory.icon";
    static constexpr const char* kPersonalBestHeaderKey = "launchpad.sectionheader.personalbest";
    static constexpr const char* kPersonalBestKey = "launchpad.select.personalbest";
    static constexpr const char* kPersonalBestIconKey = "launchpad.select.personalbest.icon";
    static constexpr const char* kSummaryReportKey = "launchpad.select.summaryReport";
    static constexpr const char* kSummaryReportIconKey = "launchpad.select.summaryReport.icon";
    static constexpr const char* kSetupWorkoutsHeaderKey = "launchpad.sectionheader.setupworkouts";
    static constexpr const char* kIntervalTrainingKey = "launchpad.select.intervaltraining";
    static constexpr const char* kIntervalTrainingIconKey =
        "launchpad.select.intervaltraining.icon";
    static constexpr const char* kRegisterToSyncKey = "syncmsg.registerToSync";
    // Application-wide flag: the activity details were opened from this screen.
    static constexpr const char* kComeFromHomeScreenKey =
        SMActivityDetailsView::kComeFromHomeScreenKey;
    static constexpr int kNewestActivitiesShown = 2;
    static constexpr int kMoreHistoryTag = -1;

    enum Section : int {
        kSectionHeader = 0,
        kSectionQuickStart = 1,
        kSectionStartActivity = 2,
        kSectionHistory = 3,
        kSectionPersonalBest = 4,
        kSectionSetupWorkouts = 5,
    };

    SMLaunchPadVC();

    const std::shared_ptr<SMProfile>& profileInContext() const { return profileInContext_; }

    void viewDidLoad() override;
    void viewWillAppear() override;
    void widgetValueSelected(SMWidget& widget) override;
    void widgetDeleted(SMWidget& widget) override;
    void leftButtonPressed() override;

    // Reopens `activity` in a new recording screen over this one.
    void foundIncompleteActivity(const std::shared_ptr<SMActivity>& activity);

  private:
    void buildSections();
    std::shared_ptr<SMWidgetSection> addSection(int tag, const char* headerKey);
    void push(std::shared_ptr<platform::ui::ViewController> screen);

    std::shared_ptr<SMProfile> profileInContext_;
    std::shared_ptr<SMActivityConfiguration> recent_;
    // The rows refer to these without keeping them; the screen keeps them while it shows them.
    std::vector<std::shared_ptr<SMActivityType>> shownTypes_;
    std::vector<std::shared_ptr<SMActivity>> shownActivities_;
    platform::ObserverToken incompleteObserver_;
    platform::ObserverToken emailObserver_;
};
