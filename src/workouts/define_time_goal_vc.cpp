/*
 * Shows one duration row. Once its editing completes, it starts a time-goal workout with the whole
 * seconds picked, labelled with the duration as SMUnit formats it.
 */
#include "workouts/define_time_goal_vc.h"

#include <cmath>

#include "data/custom_goal.h"
#include "data/unit.h"
#include "platform/environment.h"
#include "workouts/goal_workout.h"

SMDefineTimeGoalVC::SMDefineTimeGoalVC(std::shared_ptr<SMActivityConfiguration> activityConfig)
    : activityConfig_(std::move(activityConfig)) {
    widgetTableParms().title = platform::localizedString(kTitleKey);
    auto section = std::make_shared<SMWidgetSection>();
    section->setSectionHeaderTxt(platform::localizedString(kSectionKey));
    timeRow_ = SMWidget::initWithType(kWidgetTimePicker);
    timeRow_->setMainLabel(platform::localizedString(kTimeLabelKey));
    timeRow_->setTag(1);
    section->widgetArray().push_back(timeRow_);
    widgetSectionsArray().push_back(section);
}

void SMDefineTimeGoalVC::widgetEditComplete(SMWidget& widget) {
    if (&widget != timeRow_.get()) return;
    // Fractions are dropped so the label and the stored goal agree, e.g. 90.6 s is stored as 90; a
    // pick under one second becomes 0, which startGoalWorkout refuses.
    const double seconds = std::trunc(timeRow_->timeInterval());
    startGoalWorkout(*this, *activityConfig_, kWorkoutKindKey,
                     SMUnit::formatNSTimeIntervalAsNSString(seconds), SMCustomGoal::kTimeGoal,
                     seconds);
}
