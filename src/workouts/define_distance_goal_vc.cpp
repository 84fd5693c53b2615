/*
 * Shows one distance row. Once the user finishes editing it, the value goes to startGoalWorkout
 * with a label in the row's unit and the goal in kilometres.
 */
#include "workouts/define_distance_goal_vc.h"

#include <cstdio>

#include "data/custom_goal.h"
#include "platform/environment.h"
#include "workouts/goal_workout.h"

SMDefineDistanceGoalVC::SMDefineDistanceGoalVC(
    std::shared_ptr<SMActivityConfiguration> activityConfig)
    : activityConfig_(std::move(activityConfig)) {
    widgetTableParms().title = platform::localizedString(kTitleKey);
    auto section = std::make_shared<SMWidgetSection>();
    section->setSectionHeaderTxt(platform::localizedString(kSectionKey));
    distanceRow_ = SMWidget::initWithType(kWidgetDistance);
    distanceRow_->setMainLabel(platform::localizedString(kDistanceLabelKey));
    distanceRow_->setTag(1);
    section->widgetArray().push_back(distanceRow_);
    widgetSectionsArray().push_back(section);
}

void SMDefineDistanceGoalVC::widgetEditComplete(SMWidget& widget) {
    // Edits of any other row are ignored.
    if (&widget != distanceRow_.get()) return;
    // The row holds the last distance picked, or the one it shows when the picker was closed
    // untouched.
    const double value = distanceRow_->numericValue();
    const bool kilometres = distanceRow_->dataType() == kDataTypeKilometres;
    char text[64];
    // The label keeps the user's unit with two decimals, while the goal is passed in kilometres: 5
    // mi gives the text "5.00 mi" and a goal of 5 × 1.60934424 = 8.0467212 km.
    std::snprintf(text, sizeof text, kilometres ? "%.02f km" : "%.02f mi", value);
    startGoalWorkout(*this, *activityConfig_, kWorkoutKindKey, text, SMCustomGoal::kDistanceGoal,
                     kilometres ? value : value * kKilometresPerMile);
}
