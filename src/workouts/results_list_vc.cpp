/*
 * Builds its single section once, in the constructor, from the given results, so later changes do
 * not show. A tap opens the activity's details. results_ keeps the activities alive for the rows'
 * weak references.
 */
#include "workouts/results_list_vc.h"

#include "platform/environment.h"
#include "workouts/activity_rows.h"
#include "workouts/row_context.h"

SMResultsListVC::SMResultsListVC(std::vector<std::shared_ptr<SMActivity>> results)
    : results_(std::move(results)) {
    widgetTableParms().title = platform::localizedString(kTitleKey);
    auto section = std::make_shared<SMWidgetSection>();
    section->setSectionHeaderTxt(platform::localizedString(kSectionKey));
    for (const auto& result : results_) section->widgetArray().push_back(makeActivityRow(result));
    widgetSectionsArray().push_back(section);
}

void SMResultsListVC::widgetValueSelected(SMWidget& widget) {
    if (auto activity = recordOfRow<SMActivity>(widget)) openActivityDetails(*this, activity);
}
