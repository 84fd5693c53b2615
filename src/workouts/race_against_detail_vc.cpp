/*
 * Shows a race-against workout in sections found by tag: its name, its track with the goal, the
 * results and, when there are results, the best time and the best splits. buildSections rebuilds
 * them all from the workout each time the screen appears. Whether the name can be edited is kept
 * in the user defaults under kNotEditingRunnerKey; the constructor sets it to not editing and the
 * right button toggles it. Name and goal changes are saved through the DAO as they happen. A goal
 * longer than the track is refused with an alert, and answering the alert restores the stored
 * goal.
 */
#include "workouts/race_against_detail_vc.h"

#include <cmath>

#include "data/race_against.h"
#include "data/work_out_dao.h"
#include "forms/ui_alerts.h"
#include "forms/widget_notifications.h"
#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"
#include "workouts/activity_rows.h"
#include "workouts/race_results.h"
#include "workouts/results_list_vc.h"
#include "workouts/row_context.h"
#include "workouts/trimmed_text.h"

// Puts the stored goal back in its row once the user has read why the new one was refused.
class SMRaceAgainstDetailVC::GoalAlertAnswer : public platform::ui::AlertViewDelegate {
  public:
    // The screen is held by reference, so this object must not outlive it; the screen owns it
    // through goalAlertAnswer_.
    explicit GoalAlertAnswer(SMRaceAgainstDetailVC& screen) : screen_(screen) {}
    void alertView(platform::ui::AlertView&, int) override { screen_.showStoredGoal(); }

  private:
    SMRaceAgainstDetailVC& screen_;
};

SMRaceAgainstDetailVC::SMRaceAgainstDetailVC(std::shared_ptr<SMWorkout> race)
    : race_(std::move(race)), goalAlertAnswer_(std::make_shared<GoalAlertAnswer>(*this)) {
    // A race without a definition has no track, and track_ stays null.
    if (const auto definition = race_->raceAgainst()) track_ = definition->track();
    auto& parms = widgetTableParms();
    parms.title = platform::localizedString(kTitleKey);
    parms.rightButtonEnabled = true;
    parms.rightButtonTxt = kEditButton;
    auto& defaults = *platform::env().defaults;
    // Each new screen starts with the name locked, whatever value was stored before.
    defaults.setBool(kNotEditingRunnerKey, true);
    defaults.synchronize();
}

// Returns the first section whose type equals tag, or null when none has it, e.g. the best section
// when there are no results.
std::shared_ptr<SMWidgetSection> SMRaceAgainstDetailVC::sectionWithTag(int tag) {
    for (const auto& section : widgetSectionsArray()) {
        if (section->widgetSectionType() == tag) return section;
    }
    return nullptr;
}

void SMRaceAgainstDetailVC::buildSections() {
    cleanOutWidgetArrays();
    // results_ keeps the full list, which the more row passes on, while at most kResultsShown
    // results appear here.
    results_ = race_results::resultsOf(*race_);
    auto addSection = [this](int tag, const char* headerKey) {
        auto section = std::make_shared<SMWidgetSection>(tag);
        section->setSectionHeaderTxt(platform::localizedString(headerKey));
        widgetSectionsArray().push_back(section);
        return section;
    };
    auto row = [](int type, int sectionTag, int tag, std::string label) {
        auto item = SMWidget::initWithType(type);
        item->setSectiontag(sectionTag);
        item->setTag(tag);
        item->setMainLabel(std::move(label));
        return item;
    };
    auto resultRow = [](const std::shared_ptr<SMActivity>& activity, int sectionTag, int tag) {
        auto item = makeActivityRow(activity);
        item->setSectiontag(sectionTag);
        item->setTag(tag);
        return item;
    };

    // The flag is stored negated: true in the defaults means the name row is locked.
    const bool nameEditing = !platform::env().defaults->boolForKey(kNotEditingRunnerKey);
    nameRow_ = row(kWidgetEditText, kSectionName, 1, platform::localizedString(kNameLabelKey));
    nameRow_->setDataType(kDataTypeText);
    nameRow_->setCanEditValue(true);
    nameRow_->setIsTouchEnabled(nameEditing);
    nameRow_->setValue(race_->label().value_or(""));
    addSection(kSectionName, kNameSectionKey)->widgetArray().push_back(nameRow_);

    auto track = addSection(kSectionTrack, kTrackSectionKey);
    // Without a track, the section holds only the goal row.
    if (track_) track->widgetArray().push_back(resultRow(track_, kSectionTrack, kTrackRowTag));
    goalRow_ = row(kWidgetTimePicker, kSectionTrack, kGoalRowTag, kGoalLabel);
    if (const auto definition = race_->raceAgainst())
        goalRow_->setTimeInterval(static_cast<double>(definition->goalAheadSeconds()));
    track->widgetArray().push_back(goalRow_);

    auto results = addSection(kSectionResults, kResultsSectionKey);
    // All result rows carry tag 0; a tap finds the activity through the row's record, not through
    // its tag.
    for (std::size_t i = 0; i < results_.size() && i < kResultsShown; ++i)
        results->widgetArray().push_back(resultRow(results_[i], kSectionResults, 0));
    // The more row appears only when some results were left out, e.g. with one result more than
    // kResultsShown.
    if (results_.size() > kResultsShown) {
        results->widgetArray().push_back(row(kWidgetSmallSelect, kSectionResults, kMoreResultsTag,
                                             platform::localizedString(kMoreResultsKey)));
    }
    // With no results, the disabled placeholder row ends the build, so no best or split sections
    // exist.
    if (results_.empty()) {
        auto none =
            row(kWidgetSmallSelect, kSectionResults, 0, platform::localizedString(kNoResultsKey));
        none->setIsTouchEnabled(false);
        results->widgetArray().push_back(none);
        return;
    }

    const auto fastest = race_results::bestTime(results_);
    auto best = row(kWidgetSmallSelect, kSectionBest, 1, platform::localizedString(kBestTimeKey));
    best->setValue(race_results::bestDurationText(static_cast<std::int64_t>(fastest->duration())));
    // Linking the row to the fastest result makes a tap open that result's details.
    setRecordOfRow(*best, fastest);
    addSection(kSectionBest, kBestSectionKey)->widgetArray().push_back(best);

    // Results too short for a whole kilometre or mile have no splits to show.
    const auto bestSplits = race_results::bestSplits(results_);
    if (bestSplits.empty()) return;
    auto splits = addSection(kSectionSplits, kSplitsSectionKey);
    int tag = 1;
    // Split rows are tagged 1, 2, … in order, and each one opens the result that holds that split.
    for (const auto& [split, result] : bestSplits) {
        auto item =
            row(kWidgetSmallSelect, kSectionSplits, tag++, race_results::splitLabel(*split));
        item->setValue(race_results::bestDurationText(split->duration()));
        setRecordOfRow(*item, result);
        splits->widgetArray().push_back(item);
    }
}

void SMRaceAgainstDetailVC::viewWillAppear() {
    buildSections();
    // The new rows take the table's mode, so the name stays editable after Edit.
    setEditing(isEditing());
    SMWidgetRenderVC::viewWillAppear();
}

void SMRaceAgainstDetailVC::widgetValueSelected(SMWidget& widget) {
    // Only the more row in the results section opens the full list. Any other row with an activity
    // record opens its details, and rows without one do nothing.
    if (widget.sectiontag() == kSectionResults && widget.tag() == kMoreResultsTag) {
        if (auto* navigation = navigationController())
            navigation->pushViewController(std::make_shared<SMResultsListVC>(results_));
        return;
    }
    if (auto activity = recordOfRow<SMActivity>(widget)) openActivityDetails(*this, activity);
}

void SMRaceAgainstDetailVC::widgetValueChanged(SMWidget& widget) {
    if (&widget == goalRow_.get()) {
        goalChanged();
        return;
    }
    if (&widget != nameRow_.get()) return;
    const std::string name = trimmedText(widget.value());
    // The name is saved as it is typed, but a name that is empty after trimming is not saved, so
    // the stored label stays until a non-blank name arrives.
    if (!name.empty()) SMWorkOutDAO().changeLabel(name, race_);
}

void SMRaceAgainstDetailVC::goalChanged() {
    const auto definition = race_->raceAgainst();
    if (!definition) return;
    const auto goal = static_cast<std::int64_t>(std::trunc(goalRow_->timeInterval()));
    // Without a track the limit is 0, so any positive goal is refused.
    const auto trackDuration = track_ ? static_cast<std::int64_t>(track_->duration()) : 0;
    // Example: with a 600 s track and a picked goal of 700, the row shows 600 while the alert is
    // up; answering it restores the stored goal, e.g. 30, which never changed.
    if (goal > trackDuration) {
        goalRow_->setTimeInterval(static_cast<double>(trackDuration));
        SMUIAlerts::showAlertWithTitle(platform::localizedString(kGoalAlertTitleKey),
                                       platform::localizedString(kGoalAlertMessageKey),
                                       kAlertButton, goalAlertAnswer_);
        // The refresh notification redraws the table with the capped value at once.
        platform::env().notifications->post(kWidgetRefreshTableView);
        return;
    }
    // A goal up to the track's length is saved immediately.
    SMWorkOutDAO().changeGoal(goal, definition);
}

// The value is read back from the definition, so the row shows the last saved goal.
void SMRaceAgainstDetailVC::showStoredGoal() {
    if (const auto definition = race_->raceAgainst())
        goalRow_->setTimeInterval(static_cast<double>(definition->goalAheadSeconds()));
    refreshTableView();
}

void SMRaceAgainstDetailVC::setNameEditing(bool editing) {
    auto& defaults = *platform::env().defaults;
    // The state is stored so that buildSections reads the same state the next time the screen
    // appears.
    defaults.setBool(kNotEditingRunnerKey, !editing);
    defaults.synchronize();
    nameRow_->setIsTouchEnabled(editing);
    setEditing(editing);
    widgetTableParms().rightButtonTxt = editing ? kDoneButton : kEditButton;
    // Calling viewDidLoad again applies the new right-button text to the navigation bar.
    SMWidgetRenderVC::viewDidLoad();
}

void SMRaceAgainstDetailVC::rightButtonPressed() {
    setNameEditing(!isEditing());
}
