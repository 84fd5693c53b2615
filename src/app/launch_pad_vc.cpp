/*
 * Builds the home screen as widget sections, which are rebuilt from the store on every appearance.
 * When a row is picked, it pushes the next screen, dispatching on section tag and then on row tag.
 * Rows refer to their activity type or activity weakly through the widget context, while two
 * member vectors keep those objects alive as long as they are shown. Loading the view registers
 * for the e-mail and unfinished-activity notifications. An unfinished activity goes to a new
 * dashboard, which is pushed on a later run-loop turn.
 */
#include "app/launch_pad_vc.h"

#include "app/app_notifications.h"
#include "dashboard/activity_summary_line.h"
#include "dashboard/main_dashboard_vc.h"
#include "data/activity_dao.h"
#include "history/activity_details_view.h"
#include "history/history_vc.h"
#include "history/personal_best_vc.h"
#include "history/report_list_vc.h"
#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"
#include "recording/activity_recorder.h"
#include "recording/recorder_notifications.h"
#include "settings/credits_vc.h"
#include "settings/settings_home_vc.h"
#include "sharing/email_sharing.h"
#include "stats/stats_notifications.h"
#include "workouts/interval_training_vc.h"
#include "workouts/select_workout_vc.h"

namespace {

// Recovers the object a row refers to. A context holding some other type, or an object already
// released, both give null, and the handlers below then do nothing.
template <typename T>
std::shared_ptr<T> contextOf(const SMWidget& widget) {
    const auto* held = std::any_cast<std::weak_ptr<T>>(&widget.context());
    return held ? held->lock() : nullptr;
}

}  // namespace

// The profile is read here and again on every appearance, so the rows follow the store's current
// profile.
SMLaunchPadVC::SMLaunchPadVC() : profileInContext_(SMActivityDAO().getCurrentProfile()) {
    auto& parms = widgetTableParms();
    parms.title = platform::localizedString(kTitleKey);
    parms.leftButtonEnabled = true;
    parms.leftButtonTxt = platform::localizedString(kSettingsButtonKey);
}

void SMLaunchPadVC::viewDidLoad() {
    SMWidgetRenderVC::viewDidLoad();
    auto& notifications = *platform::env().notifications;
    // The shared link travels as a string in the notification; any other object offers an empty
    // link.
    emailObserver_ = notifications.addObserver(
        kShowEmailScreenNotification, [](const platform::Notification& notification) {
            const auto* link = std::any_cast<std::string>(&notification.object);
            SMEmailSharing::shared().offer(link ? *link : std::string());
        });
    // The object must be a shared pointer to an activity, because the by-value any_cast throws
    // std::bad_any_cast otherwise.
    incompleteObserver_ = notifications.addObserver(
        kIncompleteActivityFoundNotification, [this](const platform::Notification& notification) {
            foundIncompleteActivity(
                std::any_cast<std::shared_ptr<SMActivity>>(notification.object));
        });
    // Runs only after both observers are in place, so a notification posted during the clean-up
    // already reaches this screen.
    SMActivityRecorder::cleanUpRecordings();
}

// The new dashboard is set up for the activity's own type and workout, and its recorder takes over
// the activity before the started and stats notifications go out.
void SMLaunchPadVC::foundIncompleteActivity(const std::shared_ptr<SMActivity>& activity) {
    auto screen = std::make_shared<SMMainDashboardVC>(
        SMActivityConfiguration(activity->activityType(), activity->workout()));
    screen->activityRecorder()->setCurrentActivity(activity);
    auto& notifications = *platform::env().notifications;
    notifications.post(kIncompleteActivityStartedNotification);
    notifications.post(kActivityStatsUpdateNotification);
    // The view is still loading inside the navigation's own transition; the push follows it.
    platform::env().runLoop->post([self = weak_from_this(), screen] {
        // By the time the loop runs, this screen may be gone; then the lock gives null and nothing
        // is pushed.
        if (auto launchPad = std::dynamic_pointer_cast<SMLaunchPadVC>(self.lock()))
            launchPad->push(screen);
    });
}

// Sections show in the order they are added, so the call order in buildSections is the screen
// order; a null key leaves the section without a header.
std::shared_ptr<SMWidgetSection> SMLaunchPadVC::addSection(int tag, const char* headerKey) {
    auto section = std::make_shared<SMWidgetSection>(tag);
    if (headerKey) section->setSectionHeaderTxt(platform::localizedString(headerKey));
    widgetSectionsArray().push_back(section);
    return section;
}

void SMLaunchPadVC::buildSections() {
    // Everything is cleared first because the rows hold only weak references, so the old types and
    // activities are let go together with the rows that point to them.
    cleanOutWidgetArrays();
    shownTypes_.clear();
    shownActivities_.clear();
    auto row = [](int type, int sectionTag, int tag, std::string label, std::string icon) {
        auto item = SMWidget::initWithType(type);
        item->setSectiontag(sectionTag);
        item->setTag(tag);
        item->setMainLabel(std::move(label));
        item->setIcon(std::move(icon));
        return item;
    };
    // A fixed row of the launch screen: a worded label and icon that lead to another screen.
    auto fixedRow = [&row](int sectionTag, int tag, const char* labelKey, const char* iconKey) {
        return row(kWidgetSmallSelect, sectionTag, tag, platform::localizedString(labelKey),
                   platform::localizedString(iconKey));
    };
    auto header = row(kWidgetHeaderGraphic, kSectionHeader, 0, "", kLogoImage);
    addSection(kSectionHeader, nullptr)->widgetArray().push_back(header);

    // Quick start appears only when a recent configuration was saved; with a workout, the row is
    // large and shows the workout's name below the activity type.
    recent_ = SMActivityConfiguration::loadRecent();
    if (recent_) {
        const auto& workout = recent_->workoutInContext();
        auto quick = row(workout ? kWidgetLargeSelect : kWidgetSmallSelect, kSectionQuickStart, 1,
                         recent_->activityTypeInContext()->label().value_or(""),
                         platform::localizedString(kQuickStartIconKey));
        if (workout) quick->setSubLabel(workout->label().value_or(""));
        addSection(kSectionQuickStart, kQuickStartHeaderKey)->widgetArray().push_back(quick);
    }

    SMActivityDAO dao;
    auto start = addSection(kSectionStartActivity, kStartActivityHeaderKey);
    // Tags count only the types shown: with the first of three types deleted, the other two get
    // tags 1 and 2.
    int tag = 1;
    for (const auto& type : dao.getActivityTypesListWithProfile(profileInContext_)) {
        if (type->deleted()) continue;
        auto item = row(kWidgetSmallSelect, kSectionStartActivity, tag++,
                        type->label().value_or(""), type->getIcon());
        item->setContext(std::weak_ptr<SMActivityType>(type));
        shownTypes_.push_back(type);
        start->widgetArray().push_back(item);
    }

    auto history = addSection(kSectionHistory, kHistoryHeaderKey);
    int shown = 0;
    for (const auto& activity : dao.getActivitiesListWithProfile(profileInContext_, false)) {
        // There are at most kNewestActivitiesShown rows, tagged 0 and 1, whatever the list's
        // length; an empty list leaves only the more-history row.
        if (shown == kNewestActivitiesShown) break;
        const auto type = activity->activityType();
        auto item = row(kWidgetLargeSelect, kSectionHistory, shown++,
                        activity->label().value_or(""), type ? type->getIcon() : "");
        item->setSubLabel(activitySummaryLine(*activity));
        // Only these history activity rows are deletable, so they are the only ones widgetDeleted
        // is called for.
        item->setCanDelete(true);
        item->setContext(std::weak_ptr<SMActivity>(activity));
        shownActivities_.push_back(activity);
        history->widgetArray().push_back(item);
    }
    // The more-history row's tag is -1, so it never clashes with the 0-based tags of the activity
    // rows.
    history->widgetArray().push_back(
        fixedRow(kSectionHistory, kMoreHistoryTag, kMoreHistoryKey, kMoreHistoryIconKey));

    auto bests = addSection(kSectionPersonalBest, kPersonalBestHeaderKey);
    bests->widgetArray().push_back(
        fixedRow(kSectionPersonalBest, 1, kPersonalBestKey, kPersonalBestIconKey));
    bests->widgetArray().push_back(
        fixedRow(kSectionPersonalBest, 2, kSummaryReportKey, kSummaryReportIconKey));

    auto workouts = addSection(kSectionSetupWorkouts, kSetupWorkoutsHeaderKey);
    workouts->widgetArray().push_back(
        fixedRow(kSectionSetupWorkouts, 1, kIntervalTrainingKey, kIntervalTrainingIconKey));
}

void SMLaunchPadVC::viewWillAppear() {
    auto& defaults = *platform::env().defaults;
    // The flag is cleared on each return here, so it is set again only when a details screen is
    // next opened from this one.
    defaults.removeObject(kComeFromHomeScreenKey);
    defaults.synchronize();
    profileInContext_ = SMActivityDAO().getCurrentProfile();
    // The sections are rebuilt before the base class's appearance work, so it sees the current
    // profile's rows.
    buildSections();
    SMWidgetRenderVC::viewWillAppear();
    // A profile whose e-mail is missing or empty gets the register-to-sync message over the status
    // bar; no profile at all gets none.
    if (profileInContext_ && profileInContext_->email().value_or("").empty()) {
        platform::env().notifications->post(kShowStatusBarOverlayNotification,
                                            platform::localizedString(kRegisterToSyncKey));
    }
}

void SMLaunchPadVC::push(std::shared_ptr<platform::ui::ViewController> screen) {
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::move(screen));
}

void SMLaunchPadVC::widgetValueSelected(SMWidget& widget) {
    switch (widget.sectiontag()) {
        case kSectionHeader:
            push(std::make_shared<SMCreditsVC>());
            return;
        case kSectionQuickStart:
            // The configuration is read again from storage rather than taken from recent_; if none
            // is stored, nothing opens.
            if (auto recent = SMActivityConfiguration::loadRecent())
                push(std::make_shared<SMMainDashboardVC>(*recent));
            return;
        case kSectionStartActivity:
            if (auto type = contextOf<SMActivityType>(widget))
                push(SMSelectWorkoutVC::initWithActivityType(type));
            return;
        case kSectionHistory:
            if (widget.tag() == kMoreHistoryTag) {
                push(std::make_shared<SMHistoryVC>());
            } else if (auto activity = contextOf<SMActivity>(widget)) {
                // The flag is written before the push so the details screen can tell it was opened
                // from here; viewWillAppear clears it again.
                auto& defaults = *platform::env().defaults;
                defaults.setBool(kComeFromHomeScreenKey, true);
                defaults.synchronize();
                push(std::make_shared<SMActivityDetailsView>(activity));
            }
            return;
        case kSectionPersonalBest:
            if (widget.tag() == 1) push(std::make_shared<SMPersonalBestVC>());
            if (widget.tag() == 2) push(std::make_shared<SMReportListVC>());
            return;
        case kSectionSetupWorkouts:
            if (widget.tag() == 1) push(std::make_shared<SMIntervalTrainingVC>());
            return;
        default:
            return;
    }
}

void SMLaunchPadVC::widgetDeleted(SMWidget& widget) {
    // The activity is only marked deleted and saved; the sections are rebuilt and the table
    // reloaded even when the row held no activity.
    if (auto activity = contextOf<SMActivity>(widget)) {
        activity->setDeleted(true);
        SMActivityDAO().saveUpdates();
    }
    buildSections();
    reloadData();
}

void SMLaunchPadVC::leftButtonPressed() {
    push(std::make_shared<SMSettingsHomeVC>());
}
