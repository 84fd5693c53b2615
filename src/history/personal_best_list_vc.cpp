/*
 * Builds the personal-best screen for one activity type and the row helpers that bests screens
 * share. `viewDidLoad` fetches the top distance times for the current profile and type, turns them
 * into rows with `rows`, and turns on the no-times help only when nothing was found. Each result
 * row keeps a weak reference to the activity that set the best, and `openActivity` follows it to
 * that activity's details with the same defaults flag that the history list sets.
 */
#include "history/personal_best_list_vc.h"

#include <cstdio>

#include "data/unit.h"
#include "history/activity_details_view.h"
#include "history/personal_bests.h"
#include "history/row_record.h"
#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"

namespace personal_best_rows {

std::vector<std::shared_ptr<SMWidget>> rows(const std::vector<SMPersonalBestResult>& results,
                                            int sectionTag) {
    // The unit is read on each call, so rows built after a unit change show the new unit label.
    const bool kilometres = SMUnit::getCurrentDistanceUnit() == 1;
    std::vector<std::shared_ptr<SMWidget>> shown;
    int tag = 0;
    for (const auto& result : results) {
        char label[64];
        // The distance is printed as stored, with only the unit label chosen here; a distance of 5
        // gives "5.00 km", or "5.00 mi" when miles are set.
        std::snprintf(label, sizeof label, kilometres ? "%.2f km" : "%.2f mi",
                      static_cast<double>(result.distance));
        auto row = SMWidget::initWithType(kWidgetSmallSelect);
        row->setSectiontag(sectionTag);
        row->setTag(tag++);
        row->setMainLabel(label);
        row->setValue(SMUnit::formatNSTimeIntervalAsNSString(result.duration));
        row->setContext(std::weak_ptr<SMActivity>(result.activity));
        shown.push_back(row);
    }
    // An empty result list yields exactly one row, so the section is never blank.
    if (shown.empty()) shown.push_back(noTimesRow(sectionTag));
    return shown;
}

// This row has no activity context and touch is off, so it cannot open anything; `openActivity`
// would return early for it anyway.
std::shared_ptr<SMWidget> noTimesRow(int sectionTag) {
    auto row = SMWidget::initWithType(kWidgetSmallSelect);
    row->setSectiontag(sectionTag);
    row->setMainLabel(platform::localizedString(kNoTimesKey));
    row->setIsTouchEnabled(false);
    row->setDisableAccessory(true);
    return row;
}

void enableNoTimesHelp(SMWidgetTableParms& parms) {
    parms.helpEnabled = true;
    parms.helpKey = kNoTimesHelpKey;
    parms.helpTitle = platform::localizedString(kNoTimesHelpTitleKey);
    parms.helpText = platform::localizedString(kNoTimesHelpTextKey);
}

void openActivity(SMWidgetRenderVC& screen, const SMWidget& row) {
    auto activity = rowRecord<SMActivity>(row);
    auto* navigation = screen.navigationController();
    // A row without a live activity, or a screen that is not inside a navigation stack, does
    // nothing.
    if (!activity || !navigation) return;
    auto& defaults = *platform::env().defaults;
    defaults.setBool(SMActivityDetailsView::kComeFromHomeScreenKey, true);
    defaults.synchronize();
    navigation->pushViewController(std::make_shared<SMActivityDetailsView>(activity));
}

}  // namespace personal_best_rows

SMPersonalBestListVC::SMPersonalBestListVC(std::shared_ptr<SMActivityType> activityType)
    : activityType_(std::move(activityType)) {
    // A type with no label gives an empty title.
    widgetTableParms().title = activityType_->label().value_or("");
}

void SMPersonalBestListVC::viewDidLoad() {
    // The results are fetched only when the view loads, so bests set later show only when the
    // screen is opened again.
    results_ = SMPersonalBests().getTopDistanceTimesForCurrentProfileAndActivityType(activityType_);
    auto section = std::make_shared<SMWidgetSection>();
    section->setSectionHeaderTxt(activityType_->label().value_or("") + " " +
                                 platform::localizedString(personal_best_rows::kResultsHeaderKey));
    section->widgetArray() = personal_best_rows::rows(results_, 0);
    widgetSectionsArray().push_back(section);
    // Help is enabled before the base `viewDidLoad` runs, so the base setup sees it.
    if (results_.empty()) personal_best_rows::enableNoTimesHelp(widgetTableParms());
    SMWidgetRenderVC::viewDidLoad();
}

void SMPersonalBestListVC::widgetValueSelected(SMWidget& widget) {
    personal_best_rows::openActivity(*this, widget);
}
