/*
 * Each time the screen appears, it rebuilds a two-section picker. The first section lists the
 * current profile's activity types that are not soft-deleted; the second lists the race-against
 * workouts, titled by raceAgainstTitle, or a disabled placeholder when there are none. Each row
 * keeps only a weak pointer to its record as context, while shownTypes_ and shownWorkouts_ hold
 * the shared pointers. Choosing a row opens the list of bests for a type, or the splits screen for
 * a workout, depending on which record rowRecord gets back from the row.
 */
#include "history/personal_best_vc.h"

#include "data/activity_dao.h"
#include "data/race_against.h"
#include "data/work_out_dao.h"
#include "history/personal_best_list_vc.h"
#include "history/race_against_splits_vc.h"
#include "history/race_against_title.h"
#include "history/row_record.h"
#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"

SMPersonalBestVC::SMPersonalBestVC() {
    widgetTableParms().title = platform::localizedString(kTitleKey);
}

void SMPersonalBestVC::viewWillAppear() {
    // The screen is rebuilt on every appearance, so the old rows and held records are dropped
    // first; without this the rows would repeat each time the screen is shown.
    cleanOutWidgetArrays();
    shownTypes_.clear();
    shownWorkouts_.clear();
    auto row = [](int sectionTag, std::string label) {
        auto item = SMWidget::initWithType(kWidgetSmallSelect);
        item->setSectiontag(sectionTag);
        item->setMainLabel(std::move(label));
        return item;
    };

    auto types = std::make_shared<SMWidgetSection>(kSectionTypes);
    types->setSectionHeaderTxt(platform::localizedString(kActivitiesHeaderKey));
    SMActivityDAO dao;
    for (const auto& type : dao.getActivityTypesListWithProfile(dao.getCurrentProfile())) {
        if (type->deleted()) continue;
        auto item = row(kSectionTypes, type->label().value_or(""));
        item->setIcon(type->getIcon());
        // The row does not own the type; shownTypes_ keeps the shared pointer for as long as the
        // rows are shown.
        item->setContext(std::weak_ptr<SMActivityType>(type));
        shownTypes_.push_back(type);
        types->widgetArray().push_back(item);
    }

    auto races = std::make_shared<SMWidgetSection>(kSectionRaceAgainst);
    races->setSectionHeaderTxt(platform::localizedString(kRaceAgainstHeaderKey));
    for (const auto& workout : SMWorkOutDAO().getRaceAgainstWorkoutsWithError()) {
        auto item = row(kSectionRaceAgainst, raceAgainstTitle(*workout));
        item->setContext(std::weak_ptr<SMWorkout>(workout));
        shownWorkouts_.push_back(workout);
        races->widgetArray().push_back(item);
    }
    // The placeholder row cannot be touched, shows no accessory and is given no context.
    if (shownWorkouts_.empty()) {
        auto none = row(kSectionRaceAgainst, platform::localizedString(kNoWorkoutsKey));
        none->setIsTouchEnabled(false);
        none->setDisableAccessory(true);
        races->widgetArray().push_back(none);
    }
    // Both sections are in place before the base class's viewWillAppear runs.
    widgetSectionsArray() = {types, races};
    SMWidgetRenderVC::viewWillAppear();
}

void SMPersonalBestVC::widgetValueSelected(SMWidget& widget) {
    auto* navigation = navigationController();
    // Without a navigation controller, choosing a row does nothing.
    if (!navigation) return;
    // The activity-type record is tried first; only a row without one is treated as a workout.
    if (auto type = rowRecord<SMActivityType>(widget)) {
        navigation->pushViewController(std::make_shared<SMPersonalBestListVC>(type));
    } else if (auto workout = rowRecord<SMWorkout>(widget)) {
        navigation->pushViewController(std::make_shared<SMRaceAgainstSplitsVC>(workout));
    }
}
