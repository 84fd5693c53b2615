/*
 * Runs the recording screen. The constructor builds the recorder and registers the notification
 * observers, and viewDidLoad then adds the background, tab bar and camera and shows the timer.
 * Every content change goes through setCurrentVC, which swaps the shown views and keeps the camera
 * last. landscape_ drives the frames, the tab bar's visibility and the pairing of status-bar
 * unlocks. currentTabBarState_ remembers the tab so it can be rebuilt after turning upright. The
 * recorder's button state sets the camera's visibility and stops the no-fix monitor, whose alerts
 * stay in gpsAlerts_ until they are closed.
 */
#include "dashboard/main_dashboard_vc.h"

#include <algorithm>

#include "dashboard/dashboard_notifications.h"
#include "dashboard/filled_panel_view.h"
#include "dashboard/music_dashboard_vc.h"
#include "data/activity_dao.h"
#include "data/object_context.h"
#include "data/sm_defaults.h"
#include "data/workout.h"
#include "history/activity_details_view.h"
#include "maps/map_dashboard_vc.h"
#include "forms/widget_notifications.h"
#include "platform/environment.h"
#include "platform/log.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "recording/activity_recorder.h"
#include "recording/gps_notifications.h"
#include "recording/recorder_notifications.h"

using platform::ui::Anchor;
using platform::ui::Rect;

namespace {

// One tab's tag with its title and icon. It is looked up by tag when the tab bar is built.
struct TabLook {
    int tag;
    const char* title;
    const char* image;
};

// Each of the four Tab values appears exactly once, which lookOf relies on.
constexpr TabLook kTabLooks[] = {
    {SMMainDashboardVC::kTabTimer, SMMainDashboardVC::kTimerTitle, "icon-timer.png"},
    {SMMainDashboardVC::kTabMusic, SMMainDashboardVC::kMusicTitle, "icon-music.png"},
    {SMMainDashboardVC::kTabMap, SMMainDashboardVC::kMapTitle, "icon-map.png"},
    {SMMainDashboardVC::kTabTraining, SMMainDashboardVC::kTrainingTitle, "icon-intervals.png"},
};

// The tag must be listed in kTabLooks, because the result of find_if is dereferenced as it is.
// Callers pass only tags taken from tabTags_, which holds listed values.
const TabLook& lookOf(int tag) {
    return *std::find_if(std::begin(kTabLooks), std::end(kTabLooks),
                         [tag](const TabLook& look) { return look.tag == tag; });
}

// Below the navigation bar upright; sideways the whole screen below the status bar, over the
// navigation bar, whose buttons have their places on the sideways timer.
constexpr Rect kBackgroundFrame{0, 64, 320, 416};
// 20 down, below the status bar, and 300 high, so it reaches the bottom of a 320-high screen.
constexpr Rect kLandscapeBackgroundFrame{0, 20, 480, 300};
const platform::ui::Color kBackgroundColor{0.03, 0.035, 0.04, 1};

// A content built elsewhere (music, map), kept alive while its tab is shown.
template <typename Held>
class HeldContent : public SMDashboardContent {
  public:
    // Lets a content that has views() but no SMDashboardContent base go through setCurrentVC. The
    // held object lives as long as this wrapper.
    explicit HeldContent(std::shared_ptr<Held> held) : held_(std::move(held)) {}
    std::vector<std::shared_ptr<platform::ui::View>> views() const override {
        return held_->views();
    }

  private:
    std::shared_ptr<Held> held_;
};

// Read from defaults on each call. In this edition no no-fix monitor is built and no location
// notifications are observed.
bool isPedometerEdition() {
    return platform::env().defaults->boolForKey(SMDefaults::kIsPedoVersionKey);
}

// A failed write is only logged, so the flag may not persist and its introduction could show again
// later.
void flush(platform::Defaults& defaults) {
    std::string error;
    if (!defaults.synchronize(&error)) platform::log("dashboard: a flag was not kept: " + error);
}

}  // namespace

// A warning of the no-fix monitor as the application shows it; the user's answer goes back to
// the monitor's alert.
struct SMMainDashboardVC::GpsAlertOnScreen : platform::ui::AlertViewDelegate {
    // Held weakly, so an alert the monitor has dropped is not kept alive. An answer to it then
    // goes nowhere.
    std::weak_ptr<SMGPSAlert> alert;
    std::shared_ptr<platform::ui::AlertView> shown;

    // Passes the pressed button's index back to the monitor's alert, if that alert still exists.
    void alertView(platform::ui::AlertView&, int clickedButtonAtIndex) override {
        if (auto answered = alert.lock())
            answered->dismissWithClickedButtonIndex(clickedButtonAtIndex);
    }
};

// activityConfig_ is declared before activityRecorder_, so it is already set when the recorder is
// built from it.
SMMainDashboardVC::SMMainDashboardVC(SMActivityConfiguration activityConfig)
    : activityConfig_(std::move(activityConfig)),
      activityRecorder_(SMActivityRecorder::initWithActivityConfig(activityConfig_)) {
    setTitle(kTimerTitle);
    setRightButton(platform::ui::BarButtonItem{platform::localizedString(kFlipKey),
                                               [this] { showHorzontalTimerView(); }});
    auto& notifications = *platform::env().notifications;
    if (!isPedometerEdition()) {
        // Made with this screen, which shows its warnings through presentAlert.
        gpsAlertDelegate_ = std::make_shared<SMGPSAlertDelegate>(*this);
        // Captured weakly, so a cancellation that arrives after the monitor is gone does nothing.
        std::weak_ptr<SMGPSAlertDelegate> monitor = gpsAlertDelegate_;
        observers_.push_back(notifications.addObserver(kLocationCancelledNotification,
                                                       [monitor](const platform::Notification&) {
                                                           if (auto alive = monitor.lock())
                                                               alive->gpsManagerCancelledByUser();
                                                       }));
        notifications.post(kForceLocationUpdateNotification);
    }
    // Every change to the recorder's buttons reruns buttonStateChanged.
    observers_.push_back(
        notifications.addObserver(kButtonStatsUpdateNotification,
                                  [this](const platform::Notification&) { buttonStateChanged(); }));
    // Called from the constructor, before the view has loaded.
    showOneTimeAlerts();
    observers_.push_back(notifications.addObserver(
        kUnloadHorizontalViewAndRotateNotification, [this](const platform::Notification&) {
            // The landscape view's own button posts this: it goes after the press is done with.
            std::weak_ptr<ViewController> weakSelf = weak_from_this();
            // If the screen is gone before the run loop gets here, lock() yields null and nothing
            // happens. The same is true if the screen was never owned by a shared_ptr, since
            // weak_from_this is then empty.
            platform::env().runLoop->post([weakSelf] {
                if (auto self = std::static_pointer_cast<SMMainDashboardVC>(weakSelf.lock()))
                    self->unloadHorizViewAndRotate();
            });
        }));
    observeSaves();
}

SMMainDashboardVC::~SMMainDashboardVC() {
    observers_.clear();
    if (gpsAlertDelegate_) gpsAlertDelegate_->stopGPSMonitor();
    // Every GPS alert still tracked is dismissed, answered or not.
    for (const auto& onScreen : gpsAlerts_)
        platform::ui::Application::shared().dismissModal(onScreen->shown.get());
    if (showsSaveFailure_) platform::ui::Application::shared().setStatusBarMessage("");
    // Pairs with the lock posted by the sideways view. unloadHorizViewAndRotate posts the same
    // unlock when it turns back.
    if (landscape_) platform::env().notifications->post(kNotifStatusbarUnlock);
    // Leaving in the middle of a recording keeps it: stored paused, it is offered back at the next
    // start, rather than positions going on into an activity no screen shows.
    if (activityRecorder_->state() == SMActivityRecorder::kActivityStateRecording)
        activityRecorder_->pause();
    // Runs in every state, after the pause above.
    activityRecorder_->killTimers();
}

void SMMainDashboardVC::showOneTimeAlerts() {
    const auto& workout = activityConfig_.workoutInContext();
    if (!workout) return;
    auto& defaults = *platform::env().defaults;
    // A workout with both a race and intervals shows both introductions, race first, each only
    // while its flag is unset.
    const struct {
        bool applies;
        const char* viewedKey;
        const char* title;
        const char* message;
        const char* button;
    } introductions[] = {
        {workout->raceAgainst() != nullptr, kRaceAgainstAlertViewedKey, kRaceAlertTitleKey,
         kRaceAlertMessageKey, kRaceAlertButtonKey},
        {workout->intervalTraining() != nullptr, kIntervalTrainingAlertViewedKey,
         kIntervalAlertTitleKey, kIntervalAlertMessageKey, kIntervalAlertButtonKey},
    };
    for (const auto& each : introductions) {
        if (!each.applies || defaults.boolForKey(each.viewedKey)) continue;
        std::make_shared<platform::ui::AlertView>(
            platform::localizedString(each.title), platform::localizedString(each.message),
            std::vector<std::string>{platform::localizedString(each.button)})
            ->show();
        // The flag is set as soon as the alert is shown, not when it is answered.
        defaults.setBool(each.viewedKey, true);
        flush(defaults);
    }
}

void SMMainDashboardVC::observeSaves() {
    auto& notifications = *platform::env().notifications;
    observers_.push_back(notifications.addObserver(
        data::kObjectContextSaveFailedNotification, [this](const platform::Notification&) {
            // Saves of other threads' contexts are not this recording's.
            if (std::this_thread::get_id() != mainThread_) return;
            // Stays set until a later main-thread save succeeds.
            showsSaveFailure_ = true;
            platform::ui::Application::shared().setStatusBarMessage(
                platform::localizedString(kSaveFailedKey));
        }));
    observers_.push_back(notifications.addObserver(
        data::kObjectContextDidSaveNotification, [this](const platform::Notification&) {
            // Clears the status bar only if this screen put the failure message there.
            if (std::this_thread::get_id() != mainThread_ || !showsSaveFailure_) return;
            showsSaveFailure_ = false;
            platform::ui::Application::shared().setStatusBarMessage("");
        }));
}

// The background is added first, so every later subview comes after it.
void SMMainDashboardVC::viewDidLoad() {
    background_ = std::make_shared<SMFilledPanelView>(kBackgroundFrame, kBackgroundColor);
    background_->setAnchor(Anchor::fill);
    addSubview(background_);
    addUITabBar();
    // The camera is made before showTimerView, so setCurrentVC already re-adds it above the first
    // timer.
    cameraButton_ = std::make_shared<platform::ui::PhotoPickerView>(
        kCameraButtonFrame, platform::localizedString(kCameraKey));
    cameraButton_->setOnPhoto(
        [this](const std::string& bytes, const std::string&, std::string& error) {
            return cameraButtonPressed(bytes, error);
        });
    addSubview(cameraButton_);
    showTimerView();
    // Sets the camera's first visibility from the recorder's state.
    buttonStateChanged();
}

void SMMainDashboardVC::addUITabBar() {
    // Timer, music and map are always shown. Training is appended only for a workout with no
    // custom goal that has intervals or a race. For example, an interval workout without a custom
    // goal gives tags {1, 2, 3, 4}.
    tabTags_ = {kTabTimer, kTabMusic, kTabMap};
    const auto& workout = activityConfig_.workoutInContext();
    if (workout && !workout->customGoal() &&
        (workout->intervalTraining() || workout->raceAgainst()))
        tabTags_.push_back(kTabTraining);
    std::vector<platform::ui::TabBarItem> items;
    for (int tag : tabTags_) items.push_back({lookOf(tag).title, lookOf(tag).image});
    tabBar_ = std::make_shared<platform::ui::TabBarView>(kTabBarFrame, std::move(items));
    tabBar_->setAnchor(Anchor::bottom);
    // Index 0 is always the timer, which matches the starting value of currentTabBarState_.
    tabBar_->setSelected(0);
    // Maps the tapped index back to its tag. at() throws for an index past the tags.
    tabBar_->setOnSelect([this](int index) { toolBarButtonSelected(tabTags_.at(index)); });
    addSubview(tabBar_);
}

void SMMainDashboardVC::toolBarButtonSelected(int tag) {
    // A tap on the tab already shown does nothing, so its content is not rebuilt.
    if (tag == currentTabBarState_) return;
    const auto index = std::find(tabTags_.begin(), tabTags_.end(), tag) - tabTags_.begin();
    // A tag not in the bar is ignored, for example training when that tab is absent.
    if (index == static_cast<long>(tabTags_.size())) return;
    // Also highlights the tab when the call does not come from a tap.
    tabBar_->setSelected(static_cast<int>(index));
    currentTabBarState_ = tag;
    showContentOfTab(tag);
}

void SMMainDashboardVC::showContentOfTab(int tag) {
    switch (tag) {
        case kTabMusic:
            showMusicView();
            break;
        case kTabMap:
            showMapView();
            break;
        case kTabTraining:
            showTrainingView();
            break;
        // Also the fallback for the timer and for any unknown tag.
        default:
            showTimerView();
            break;
    }
}

void SMMainDashboardVC::showTimerView() {
    setTitle(kTimerTitle);
    // Set here too, because viewDidLoad and the default branch reach this without going through
    // toolBarButtonSelected.
    currentTabBarState_ = kTabTimer;
    // A new timer content is built each time.
    setCurrentVC(SMRealTimerDashboardVC::initWithActivityRecorder(activityRecorder_));
}

void SMMainDashboardVC::showMusicView() {
    setTitle(kMusicTitle);
    setCurrentVC(std::make_shared<HeldContent<SMMusicDashboardVC>>(
        SMMusicDashboardVC::initWithActivityRecorder(activityRecorder_)));
}

void SMMainDashboardVC::showMapView() {
    setTitle(kMapTitle);
    setCurrentVC(std::make_shared<HeldContent<SMMapDashboardVC>>(
        SMMapDashboardVC::initWithActivityRecorder(activityRecorder_)));
}

void SMMainDashboardVC::showTrainingView() {
    setTitle(kTrainingTitle);
    const auto& workout = activityConfig_.workoutInContext();
    // Passes the workout's label, or an empty one when there is no workout or no label.
    setCurrentVC(SMTrainingDashboardVC::initWithActivityRecorder(
        activityRecorder_, workout ? workout->label().value_or("") : ""));
}

void SMMainDashboardVC::showHorzontalTimerView() {
    // Ignored while already sideways. After this, prefersLandscape reports true.
    if (landscape_) return;
    landscape_ = true;
    tabBar_->setHidden(true);
    background_->setFrame(kLandscapeBackgroundFrame);
    // The camera moves to its place on the sideways strip.
    cameraButton_->setFrame(SMHorizontalRealTimeDashboardVC::kCameraButtonFrame);
    setCurrentVC(SMHorizontalRealTimeDashboardVC::initWithActivityRecorder(activityRecorder_));
}

void SMMainDashboardVC::unloadHorizViewAndRotate() {
    if (!landscape_) return;
    landscape_ = false;
    tabBar_->setHidden(false);
    background_->setFrame(kBackgroundFrame);
    cameraButton_->setFrame(kCameraButtonFrame);
    platform::env().notifications->post(kNotifStatusbarUnlock);
    // Rebuilds the tab that was selected before turning. Turning sideways never changes
    // currentTabBarState_.
    showContentOfTab(currentTabBarState_);
    buttonStateChanged();
}

// The new content must not be null, because its views are read at once. The old content's views
// are removed, then the new one's are added in the order views() gives them.
void SMMainDashboardVC::setCurrentVC(std::shared_ptr<SMDashboardContent> content) {
    // Null on the first call, which comes from viewDidLoad.
    if (currentVC_)
        for (const auto& view : currentVC_->views()) removeSubview(view.get());
    currentVC_ = std::move(content);
    for (const auto& view : currentVC_->views()) addSubview(view);
    // The camera stays above whatever content is shown.
    if (cameraButton_) {
        // Removing and re-adding the camera makes it the last subview every time.
        removeSubview(cameraButton_.get());
        addSubview(cameraButton_);
    }
    setNeedsDisplay();
}

std::shared_ptr<SMRealTimerDashboardVC> SMMainDashboardVC::timerView() const {
    // Null while the sideways view is shown, since that is a different type.
    return std::dynamic_pointer_cast<SMRealTimerDashboardVC>(currentVC_);
}

std::shared_ptr<SMHorizontalRealTimeDashboardVC> SMMainDashboardVC::horizontalView() const {
    return std::dynamic_pointer_cast<SMHorizontalRealTimeDashboardVC>(currentVC_);
}

std::shared_ptr<SMTrainingDashboardVC> SMMainDashboardVC::trainingView() const {
    return std::dynamic_pointer_cast<SMTrainingDashboardVC>(currentVC_);
}

void SMMainDashboardVC::buttonStateChanged() {
    const auto state = activityRecorder_->state();
    if (cameraButton_)
        cameraButton_->setHidden(state != SMActivityRecorder::kActivityStateRecording &&
                                 state != SMActivityRecorder::kActivityStatePaused &&
                                 state != SMActivityRecorder::kActivityStateSoftStop);
    // Once the recorder allows a start, the monitor is stopped and alerts it no longer shows are
    // closed. Without a monitor, nothing happens here.
    if (activityRecorder_->buttonState().startButtonEnabled && gpsAlertDelegate_) {
        gpsAlertDelegate_->stopGPSMonitor();
        closeAnsweredGpsAlerts();
    }
}

bool SMMainDashboardVC::cameraButtonPressed(const std::string& image, std::string& error) {
    // Two refusals, each with its own message: the button state does not allow the camera, or the
    // recorder did not store the picture.
    if (!activityRecorder_->buttonState().cameraButtonEnabled) {
        error = platform::localizedString(kCameraNotRecordingKey);
        return false;
    }
    if (!activityRecorder_->cameraButtonPressed(image)) {
        error = platform::localizedString(kCameraNotStoredKey);
        return false;
    }
    return true;
}

void SMMainDashboardVC::viewDidAppear() {
    // Registered on each appearance and dropped in viewWillDisappear.
    detailObserver_ = platform::env().notifications->addObserver(
        kGoToActivityDetailScreenNotification,
        [this](const platform::Notification&) { goToActivityDetailScreen(); });
    // Until the recorder can start, a missing fix is worth a warning.
    if (gpsAlertDelegate_ && !activityRecorder_->buttonState().startButtonEnabled &&
        activityRecorder_->state() == SMActivityRecorder::kActivityStateWaitingOnGps) {
        gpsAlertDelegate_->startGPSMonitor();
        // Also closes alerts left over from earlier runs that the monitor no longer shows.
        closeAnsweredGpsAlerts();
    }
}

void SMMainDashboardVC::viewWillDisappear() {
    detailObserver_.reset();
}

void SMMainDashboardVC::presentAlert(const std::shared_ptr<SMGPSAlert>& alert) {
    // Each alert gets its own holder, kept in gpsAlerts_ and passed to the alert view, so the
    // user's answer can be routed back.
    auto onScreen = std::make_shared<GpsAlertOnScreen>();
    onScreen->alert = alert;
    onScreen->shown = std::make_shared<platform::ui::AlertView>(alert->title(), alert->message(),
                                                                alert->buttons(), onScreen);
    gpsAlerts_.push_back(onScreen);
    onScreen->shown->show();
}

void SMMainDashboardVC::closeAnsweredGpsAlerts() {
    auto& application = platform::ui::Application::shared();
    // Keeps only entries whose monitor alert still exists and is visible. Every other entry is
    // dismissed and removed, including those whose alert has been released.
    std::erase_if(gpsAlerts_, [&application](const std::shared_ptr<GpsAlertOnScreen>& onScreen) {
        const auto alert = onScreen->alert.lock();
        if (alert && alert->isVisible()) return false;
        application.dismissModal(onScreen->shown.get());
        return true;
    });
}

void SMMainDashboardVC::openURL(const std::string& url) {
    // The positioning source is chosen when Quenta is started; there is no settings page to open.
    platform::log("dashboard: location settings asked for (" + url + ")");
}

void SMMainDashboardVC::goToActivityDetailScreen() {
    auto& defaults = *platform::env().defaults;
    // Stops if the details screen is already on its way. This method never sets that flag itself.
    if (defaults.boolForKey(kAlreadyLaunchActivityDetailKey)) return;
    defaults.removeObject(kReturnFromNextScreenKey);
    defaults.synchronize();
    // Shows the details of the first activity in the list, pushing nothing when the list is empty
    // or there is no navigation controller.
    const auto activities = SMActivityDAO().getActivitiesListWithError(nullptr, false);
    if (activities.empty()) return;
    auto details = std::make_shared<SMActivityDetailsView>(activities.front());
    if (auto* navigation = navigationController()) navigation->pushViewController(details);
}
