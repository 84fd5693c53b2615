#pragma once

#include <memory>
#include <vector>

#include "data/activity.h"
#include "data/workout.h"
#include "forms/widget_render_vc.h"
#include "platform/ui/alert_view.h"

// The details of one race: its name (renamed after Edit), the track with the goal (how many
// seconds faster than the track; never more than the track's own time), the first results with
// a way to all of them, the best time and the best split at each distance (when the results
// have splits). Results and bests
// open the activity they come from. Main thread only; main thread's store context.
class SMRaceAgainstDetailVC : public SMWidgetRenderVC {
  public:
    static constexpr const char* kTitleKey = "raceAgainstDetails.title";
    static constexpr const char* kEditButton = "Edit";
    static constexpr const char* kDoneButton = "Done";
    // Application-wide flag: the name row is out of editing.
    static constexpr const char* kNotEditingRunnerKey = "NOT_EDITING_RUNNER";
    static constexpr const char* kNameSectionKey = "raceAgainstDetails.label.section.label";
    static constexpr const char* kNameLabelKey = "raceAgainstDetails.mainlabel";
    static constexpr const char* kTrackSectionKey = "raceAgainstDetails.trackSectionHeader";
    static constexpr const char* kGoalLabel = "Goal(Faster)";
    static constexpr const char* kGoalAlertTitleKey = "raceAgainstDetails.alertTitle";
    static constexpr const char* kGoalAlertMessageKey = "raceAgainstDetails.alertMessage";
    static constexpr const char* kAlertButton = "OK";
    static constexpr const char* kResultsSectionKey = "raceAgainstDetails.resultsHeader";
    static constexpr const char* kMoreResultsKey = "raceAgainstDetails.moreResultsLabel";
    static constexpr const char* kNoResultsKey = "raceAgainstDetails.noresults";
    static constexpr const char* kBestSectionKey = "raceAgainstDetails.bestHeader";
    static constexpr const char* kBestTimeKey = "raceAgainstDetails.bestTimeLabel";
    static constexpr const char* kSplitsSectionKey = "raceAgainstDetails.splitsHeader";
    static constexpr int kResultsShown = 2;
    static constexpr int kMoreResultsTag = -2;
    static constexpr int kTrackRowTag = 1;
    static constexpr int kGoalRowTag = 2;
    enum Section : int {
        kSectionName = 0,
        kSectionTrack = 1,
        kSectionResults = 2,
        kSectionBest = 3,
        kSectionSplits = 4,
    };

    explicit SMRaceAgainstDetailVC(std::shared_ptr<SMWorkout> race);

    const std::shared_ptr<SMWidget>& nameRow() const { return nameRow_; }
    const std::shared_ptr<SMWidget>& goalRow() const { return goalRow_; }
    // The section shown with `tag`, or none.
    std::shared_ptr<SMWidgetSection> sectionWithTag(int tag);

    void viewWillAppear() override;
    void widgetValueSelected(SMWidget& widget) override;
    void widgetValueChanged(SMWidget& widget) override;
    void rightButtonPressed() override;

  private:
    class GoalAlertAnswer;
    void buildSections();
    void setNameEditing(bool editing);
    void goalChanged();
    void showStoredGoal();

    std::shared_ptr<SMWorkout> race_;
    std::shared_ptr<SMActivity> track_;
    std::vector<std::shared_ptr<SMActivity>> results_;
    std::shared_ptr<SMWidget> nameRow_;
    std::shared_ptr<SMWidget> goalRow_;
    std::shared_ptr<GoalAlertAnswer> goalAlertAnswer_;
};
