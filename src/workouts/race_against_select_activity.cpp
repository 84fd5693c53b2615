/*
 * Offers the activities returned by the activity store, leaving out any already used as some
 * race's track. The tapped activity goes back to the creation screen and the chooser pops. The
 * exclusion set is recomputed from all races on each appearance. The creation screen is held
 * weakly; if it has gone, the pop still happens.
 */
#include "workouts/race_against_select_activity.h"

#include <algorithm>
#include <set>
#include <string>

#include "data/activity_dao.h"
#include "data/race_against.h"
#include "data/work_out_dao.h"
#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"
#include "workouts/activity_rows.h"
#include "workouts/add_edit_race_against.h"
#include "workouts/row_context.h"

namespace {

// The uuids of the activities some race is run against.
std::set<std::string> tracksInUse() {
    std::set<std::string> uuids;
    // Races without a definition or without a track add nothing to the set.
    for (const auto& race : SMWorkOutDAO().getRaceAgainstWorkoutsWithError()) {
        const auto definition = race->raceAgainst();
        const auto track = definition ? definition->track() : nullptr;
        if (track) uuids.insert(track->uuid());
    }
    return uuids;
}

}  // namespace

SMRaceAgainstSelectActivity::SMRaceAgainstSelectActivity(
    std::weak_ptr<SMAddEditRaceAgainst> creation)
    : creation_(std::move(creation)) {
    widgetTableParms().title = platform::localizedString(kTitleKey);
}

void SMRaceAgainstSelectActivity::buildRows() {
    cleanOutWidgetArrays();
    // shownActivities_ keeps the listed activities alive, because rows refer to them only weakly.
    shownActivities_.clear();
    auto section = std::make_shared<SMWidgetSection>();
    section->setSectionHeaderTxt(platform::localizedString(kSectionKey));
    const auto inUse = tracksInUse();
    for (const auto& activity : SMActivityDAO().getActivitiesListWithError(nullptr, false)) {
        // Activities are matched against tracks in use by uuid.
        if (inUse.count(activity->uuid())) continue;
        shownActivities_.push_back(activity);
        section->widgetArray().push_back(makeActivityRow(activity));
    }
    // When there are no activities, or all are excluded, a single untappable row explains the
    // empty list.
    if (shownActivities_.empty()) {
        auto none = SMWidget::initWithType(kWidgetSmallSelect);
        none->setMainLabel(platform::localizedString(kNoActivitiesKey));
        none->setIsTouchEnabled(false);
        section->widgetArray().push_back(none);
    }
    widgetSectionsArray().push_back(section);
}

void SMRaceAgainstSelectActivity::viewWillAppear() {
    buildRows();
    SMWidgetRenderVC::viewWillAppear();
}

void SMRaceAgainstSelectActivity::widgetValueSelected(SMWidget& widget) {
    auto activity = recordOfRow<SMActivity>(widget);
    if (!activity) return;
    // If the creation screen has been released, the choice is dropped.
    if (auto creation = creation_.lock()) creation->setActivityTrack(activity);
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated();
}
