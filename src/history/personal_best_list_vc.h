#pragma once

#include <memory>
#include <vector>

#include "data/activity_type.h"
#include "data/personal_best_result.h"
#include "forms/widget_render_vc.h"

// Rows of personal bests shared by the bests screens: "%.2f km" (or mi) and the time; a row
// opens the activity that holds the best. An empty list is one row saying there are no times.
namespace personal_best_rows {

inline constexpr const char* kNoTimesKey = "personalbest.notimes";
inline constexpr const char* kNoTimesHelpKey = "personalbest.notimes.helpkey";
inline constexpr const char* kNoTimesHelpTitleKey = "personalbest.notimes.helptitle";
inline constexpr const char* kNoTimesHelpTextKey = "personalbest.notimes.helptext";
inline constexpr const char* kResultsHeaderKey = "personalBest.resultsList.header";

// Rows of `sectionTag` for the results, in the current distance unit.
std::vector<std::shared_ptr<SMWidget>> rows(const std::vector<SMPersonalBestResult>& results,
                                            int sectionTag);
std::shared_ptr<SMWidget> noTimesRow(int sectionTag);
// The screen's help about having no times yet.
void enableNoTimesHelp(SMWidgetTableParms& parms);
// Opens the details of the activity a row holds, as opened from a list.
void openActivity(SMWidgetRenderVC& screen, const SMWidget& row);

}  // namespace personal_best_rows

// The bests of one activity type over 1, 2, 3, ... whole units. Main thread only.
class SMPersonalBestListVC : public SMWidgetRenderVC {
  public:
    explicit SMPersonalBestListVC(std::shared_ptr<SMActivityType> activityType);

    const std::vector<SMPersonalBestResult>& results() const { return results_; }

    void viewDidLoad() override;
    void widgetValueSelected(SMWidget& widget) override;

  private:
    std::shared_ptr<SMActivityType> activityType_;
    std::vector<SMPersonalBestResult> results_;
};
