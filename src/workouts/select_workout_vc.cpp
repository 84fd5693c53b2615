/*
 * Presents the four workout kinds as large rows built once from a static table. A tap either
 * starts a free recording or pushes the chooser for that kind. One activity configuration, passed
 * in or created by initWithActivityType, is shared with every screen pushed from here, so a choice
 * made further along is set on the same object the dashboard receives.
 */
#include "workouts/select_workout_vc.h"

#include <array>

#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"
#include "workouts/race_against_list_vc.h"
#include "workouts/recording_start.h"
#include "workouts/select_custom_goal_vc.h"
#include "workouts/select_interval_training_vc.h"

namespace {

// One entry per row: the tag the tap handler switches on and the localization keys for its label,
// sublabel and icon.
struct Choice {
    int tag;
    const char* labelKey;
    const char* subLabelKey;
    const char* iconKey;
};

// Rows appear in this order. A tag without a case in widgetValueSelected does nothing.
constexpr std::array<Choice, 4> kChoices = {{
    {SMSelectWorkoutVC::kRowBasic, "selectworkout.item.basic.label",
     "selectworkout.item.basic.sublabel", "selectworkout.item.basic.icon"},
    {SMSelectWorkoutVC::kRowIntervalTraining, "selectworkout.item.intervaltraining.label",
     "selectworkout.item.intervaltraining.sublabel", "selectworkout.item.intervaltraining.icon"},
    {SMSelectWorkoutVC::kRowCustomGoal, "selectworkout.item.customgoal.label",
     "selectworkout.item.customgoal.sublabel", "selectworkout.item.customgoal.icon"},
    {SMSelectWorkoutVC::kRowRaceAgainst, "selectworkout.item.raceagainstyourself.label",
     "selectworkout.item.raceagainstyourself.sublabel",
     "selectworkout.item.raceagainstyourself.icon"},
}};

}  // namespace

SMSelectWorkoutVC::SMSelectWorkoutVC(std::shared_ptr<SMActivityConfiguration> activityConfig)
    : activityConfig_(std::move(activityConfig)) {
    // The title is the type's label (empty when the type has no label), or the generic title when
    // there is no type.
    const auto& type = activityConfig_->activityTypeInContext();
    widgetTableParms().title =
        type ? type->label().value_or("") : platform::localizedString(kTitleKey);
    auto section = std::make_shared<SMWidgetSection>();
    section->setSectionHeaderTxt(platform::localizedString(kSectionKey));
    for (const auto& choice : kChoices) {
        auto row = SMWidget::initWithType(kWidgetLargeSelect);
        row->setTag(choice.tag);
        row->setMainLabel(platform::localizedString(choice.labelKey));
        row->setSubLabel(platform::localizedString(choice.subLabelKey));
        row->setIcon(platform::localizedString(choice.iconKey));
        section->widgetArray().push_back(row);
    }
    widgetSectionsArray().push_back(section);
}

// Each call builds a fresh configuration from the type and a null second argument, so nothing
// carries over from an earlier preparation.
std::shared_ptr<SMSelectWorkoutVC> SMSelectWorkoutVC::initWithActivityType(
    std::shared_ptr<SMActivityType> activityType) {
    return std::make_shared<SMSelectWorkoutVC>(
        std::make_shared<SMActivityConfiguration>(std::move(activityType), nullptr));
}

void SMSelectWorkoutVC::widgetValueSelected(SMWidget& widget) {
    auto* navigation = navigationController();
    // Without a navigation controller no tap has any effect; even the basic row leaves the
    // configuration unchanged.
    if (!navigation) return;
    switch (widget.tag()) {
        case kRowBasic:
            // A basic workout sets the configuration's workout to none before opening the
            // recording screen.
            openRecordingScreen(*this, *activityConfig_, nullptr);
            return;
        case kRowIntervalTraining:
            navigation->pushViewController(
                std::make_shared<SMSelectIntervalTrainingVC>(activityConfig_));
            return;
        case kRowCustomGoal:
            navigation->pushViewController(std::make_shared<SMSelectCustomGoalVC>(activityConfig_));
            return;
        case kRowRaceAgainst:
            navigation->pushViewController(std::make_shared<SMRaceAgainstListVC>(activityConfig_));
            return;
        // Unknown tags are ignored.
        default:
            return;
    }
}
