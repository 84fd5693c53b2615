/*
 * Builds the list row shown for an activity and opens an activity's details screen on top of a
 * view controller's navigation stack.
 */
#include "workouts/activity_rows.h"

#include "dashboard/activity_summary_line.h"
#include "data/activity_type.h"
#include "history/activity_details_view.h"
#include "platform/ui/navigation_controller.h"
#include "workouts/row_context.h"

std::shared_ptr<SMWidget> makeActivityRow(const std::shared_ptr<SMActivity>& activity) {
    auto row = SMWidget::initWithType(kWidgetLargeSelect);
    // A missing label shows as empty text, and an activity without a type gets no icon.
    row->setMainLabel(activity->label().value_or(""));
    row->setSubLabel(activitySummaryLine(*activity));
    if (const auto type = activity->activityType()) row->setIcon(type->getIcon());
    setRecordOfRow(*row, activity);
    return row;
}

void openActivityDetails(platform::ui::ViewController& from,
                         const std::shared_ptr<SMActivity>& activity) {
    // A null activity, or a controller without a navigation controller, pushes nothing.
    if (!activity) return;
    if (auto* navigation = from.navigationController())
        navigation->pushViewController(std::make_shared<SMActivityDetailsView>(activity));
}
