/*
 * Lists every race returned by the workout store, oldest first, and routes a tap by mode: the add
 * row pushes the creation screen, a race row pushes its details while editing and otherwise starts
 * the recording with it. Rows are rebuilt from the store on each appearance and after a delete.
 * shownRaces_ holds the race records that recordOfRow looks up, because a row's context is only a
 * weak reference.
 */
#include "workouts/race_against_list_vc.h"

#include <algorithm>

#include "data/activity_type.h"
#include "data/race_against.h"
#include "data/work_out_dao.h"
#include "platform/environment.h"
#include "platform/text_template.h"
#include "platform/ui/navigation_controller.h"
#include "workouts/add_edit_race_against.h"
#include "workouts/race_against_detail_vc.h"
#include "workouts/recording_start.h"
#include "workouts/row_context.h"
#include "workouts/workout_list.h"

namespace {

// The inner fill takes the track's activity type label and the outer fill takes the race label. A
// missing definition, track, type or label leaves that part as an empty text.
std::string raceRowTitle(const SMWorkout& race) {
    std::string typeLabel;
    if (const auto definition = race.raceAgainst()) {
        if (const auto track = definition->track()) {
            if (const auto type = track->activityType()) typeLabel = type->label().value_or("");
        }
    }
    return platform::fillTemplate(
        platform::fillTemplate(SMRaceAgainstListVC::kRowTemplate, typeLabel),
        race.label().value_or(""));
}

}  // namespace

SMRaceAgainstListVC::SMRaceAgainstListVC(std::shared_ptr<SMActivityConfiguration> activityConfig)
    : activityConfig_(std::move(activityConfig)) {
    auto& parms = widgetTableParms();
    parms.title = platform::localizedString(kTitleKey);
    parms.rightButtonEnabled = true;
    parms.rightButtonTxt = platform::localizedString(kEditButtonKey);
}

void SMRaceAgainstListVC::buildRows() {
    cleanOutWidgetArrays();
    // Re-read on every rebuild so that races added or deleted on other screens show up.
    shownRaces_ = SMWorkOutDAO().getRaceAgainstWorkoutsWithError();
    // The store gives races in no particular order; the oldest come first on screen.
    std::stable_sort(shownRaces_.begin(), shownRaces_.end(),
                     [](const auto& left, const auto& right) {
                         // A missing creation time compares as a default-constructed Date. The
                         // stable sort keeps the store's order among equal times.
                         return left->createdTime().value_or(platform::Date()) <
                                right->createdTime().value_or(platform::Date());
                     });
    // isEditing() is read at build time, so the section reflects the mode as of the last rebuild.
    widgetSectionsArray().push_back(
        workout_list::makeSection(platform::localizedString(kSectionKey), shownRaces_, raceRowTitle,
                                  platform::localizedString(kAddRowKey), kAddRowTag, isEditing()));
}

void SMRaceAgainstListVC::viewWillAppear() {
    // Rows are rebuilt before the base class renders, so the table shows the store's current
    // races.
    buildRows();
    SMWidgetRenderVC::viewWillAppear();
}

void SMRaceAgainstListVC::widgetValueSelected(SMWidget& widget) {
    auto* navigation = navigationController();
    // Without a navigation controller every tap is ignored, including the recording start.
    if (!navigation) return;
    if (widget.tag() == kAddRowTag) {
        navigation->pushViewController(std::make_shared<SMAddEditRaceAgainst>());
        return;
    }
    // A row whose race has been released, or whose context holds another kind of record, does
    // nothing.
    auto race = recordOfRow<SMWorkout>(widget);
    if (!race) return;
    if (isEditing()) {
        navigation->pushViewController(std::make_shared<SMRaceAgainstDetailVC>(race));
    } else {
        // Outside editing mode the race becomes the workout of the shared configuration.
        openRecordingScreen(*this, *activityConfig_, race);
    }
}

void SMRaceAgainstListVC::widgetDeleted(SMWidget& widget) {
    // The list is re-read and the table reloaded even when the row had no race.
    if (auto race = recordOfRow<SMWorkout>(widget)) workout_list::softDelete(*race);
    buildRows();
    reloadData();
}

void SMRaceAgainstListVC::rightButtonPressed() {
    workout_list::toggleEditing(*this, kEditButtonKey, kDoneButtonKey);
}
