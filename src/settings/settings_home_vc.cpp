/*
 * Builds the settings home table each time the screen is about to appear. An ordered list pairs
 * each row's label and icon keys with a factory for its screen, and each row's tag is its position
 * in that list. A tap looks the tag up in the same list and pushes a newly made screen onto the
 * navigation stack. Because the battery row comes and goes, the list and the rows are rebuilt
 * together on every appearance so that tags and entries stay in step.
 */
#include "settings/settings_home_vc.h"

#include "maps/map_settings_vc.h"
#include "platform/battery.h"
#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"
#include "settings/activites_list_vc.h"
#include "settings/audio_feedback_vc.h"
#include "settings/auto_pause_vc.h"
#include "settings/battery_management.h"
#include "settings/count_down_timer_vc.h"
#include "settings/credits_vc.h"
#include "settings/music_vc.h"
#include "settings/profile_edit_vc.h"
#include "sharing/sharing_settings_vc.h"

namespace {

// Serves as an Entry factory; every call creates a new screen object, so each tap pushes a fresh
// screen.
template <typename Screen>
std::shared_ptr<platform::ui::ViewController> make() {
    return std::make_shared<Screen>();
}

// The battery row needs a battery object, monitoring switched on, and a level of zero or more; a
// negative level counts as no reading.
bool batteryReported() {
    const auto& battery = platform::env().battery;
    return battery && battery->isMonitoringEnabled() && battery->level() >= 0;
}

}  // namespace

SMSettingsHomeVC::SMSettingsHomeVC() {
    widgetTableParms().title = platform::localizedString(kTitleKey);
}

void SMSettingsHomeVC::buildRows() {
    // Drops the sections built on the previous appearance before new ones are appended.
    cleanOutWidgetArrays();
    shown_ = {
        {"settings.item.profile.label", "settings.item.profile.icon", make<SMProfileEditVC>},
        {"settings.item.activitytypes.label", "settings.item.activitytypes.icon",
         make<SMActivitesListVC>},
        {"settings.item.audiofeedback.label", "settings.item.audiofeedback.icon",
         make<SMAudioFeedbackVC>},
        {"settings.item.autopause.label", "settings.item.autopause.icon", make<SMAutoPauseVC>},
        {"settings.item.countdown.label", "settings.item.countdown.icon", make<SMCountDownTimerVC>},
    };
    // The battery entry sits after countdown, so music is tag 6 when it is shown and tag 5 when it
    // is not; tags are positions, never fixed numbers.
    if (batteryReported())
        shown_.push_back({kBatteryLabelKey, kBatteryIconKey, make<SMBatteryManagement>});
    shown_.push_back({"settings.item.music.label", "settings.item.music.icon", make<SMMusicVC>});
    shown_.push_back(
        {"settings.item.sharing.label", "settings.item.sharing.icon", make<SMSharingSettingsVC>});
    shown_.push_back(
        {"settings.item.maps.label", "settings.item.maps.icon", make<SMMapSettingsVC>});
    shown_.push_back(
        {"settings.item.credits.label", "settings.item.credits.icon", make<SMCreditsVC>});

    auto section = std::make_shared<SMWidgetSection>();
    section->setSectionHeaderTxt(platform::localizedString(kSectionKey));
    // Each row's tag equals its index in shown_, which widgetValueSelected relies on.
    int tag = 0;
    for (const auto& entry : shown_) {
        auto row = SMWidget::initWithType(kWidgetSmallSelect);
        row->setMainLabel(platform::localizedString(entry.labelKey));
        row->setIcon(platform::localizedString(entry.iconKey));
        row->setTag(tag++);
        section->widgetArray().push_back(row);
    }
    widgetSectionsArray().push_back(section);
}

void SMSettingsHomeVC::viewWillAppear() {
    // The rows are rebuilt before the base class's viewWillAppear runs.
    buildRows();
    SMWidgetRenderVC::viewWillAppear();
}

void SMSettingsHomeVC::widgetValueSelected(SMWidget& widget) {
    const int tag = widget.tag();
    // Any tag that is not a position in shown_ is ignored.
    if (tag < 0 || tag >= static_cast<int>(shown_.size())) return;
    // Without a navigation controller the tap does nothing.
    if (auto* navigation = navigationController())
        navigation->pushViewController(shown_[static_cast<std::size_t>(tag)].make());
}
