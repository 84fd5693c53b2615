/*
 * Shows a fixed two-row menu built once in the constructor. A tap pushes the distance or the time
 * goal definition screen, and both receive the same activity configuration.
 */
#include "workouts/select_custom_goal_vc.h"

#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"
#include "workouts/define_distance_goal_vc.h"
#include "workouts/define_time_goal_vc.h"

SMSelectCustomGoalVC::SMSelectCustomGoalVC(std::shared_ptr<SMActivityConfiguration> activityConfig)
    : activityConfig_(std::move(activityConfig)) {
    widgetTableParms().title = platform::localizedString(kTitleKey);
    auto section = std::make_shared<SMWidgetSection>();
    section->setSectionHeaderTxt(platform::localizedString(kSectionKey));
    // Each tuple gives a row's tag, label key and icon key; the icon is also looked up as a
    // localized string.
    for (const auto& [tag, labelKey, iconKey] :
         {std::tuple{kDistanceTag, kDistanceLabelKey, kDistanceIconKey},
          std::tuple{kTimeTag, kTimeLabelKey, kTimeIconKey}}) {
        auto row = SMWidget::initWithType(kWidgetSmallSelect);
        row->setTag(tag);
        row->setMainLabel(platform::localizedString(labelKey));
        row->setIcon(platform::localizedString(iconKey));
        section->widgetArray().push_back(row);
    }
    widgetSectionsArray().push_back(section);
}

void SMSelectCustomGoalVC::widgetValueSelected(SMWidget& widget) {
    auto* navigation = navigationController();
    if (!navigation) return;
    // Taps on any other tag do nothing, and so does every tap when there is no navigation
    // controller.
    if (widget.tag() == kDistanceTag)
        navigation->pushViewController(std::make_shared<SMDefineDistanceGoalVC>(activityConfig_));
    if (widget.tag() == kTimeTag)
        navigation->pushViewController(std::make_shared<SMDefineTimeGoalVC>(activityConfig_));
}
