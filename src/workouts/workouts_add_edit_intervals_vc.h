#pragma once

#include <memory>
#include <vector>

#include "data/interval_training.h"
#include "data/pace_interval.h"
#include "data/workout.h"
#include "forms/widget_render_vc.h"

// The editor of one interval training: its name, its pace intervals (added, opened, deleted and
// reordered here, each change saved at once) and its repeat count, warm-up and cool-down, which
// are stored with the name when the user presses done. A new training starts in editing mode
// with two half-mile intervals, slow then fast. A new training left without done is removed
// with its intervals, so no nameless training is left in the list. Main thread only; main
// thread's store context.
class SMWorkoutsAddEditIntervalsVC : public SMWidgetRenderVC {
  public:
    static constexpr const char* kTitleKey = "editintervaltraining.title";
    static constexpr const char* kEditButtonKey = "editintervaltraining.editbutton.label";
    static constexpr const char* kDoneButtonKey = "editintervaltraining.donebutton.label";
    static constexpr const char* kNameSectionKey = "editintervaltraining.label.section.label";
    static constexpr const char* kNameLabelKey = "editintervaltraining.label.label";
    static constexpr const char* kNamePlaceholderKey = "editintervaltraining.label.placeholder";
    static constexpr const char* kIntervalsSectionKey =
        "editintervaltraining.paceintervals.section.label";
    static constexpr const char* kAddDistanceKey =
        "editintervaltraining.item.adddistinterval.label";
    static constexpr const char* kAddTimeKey = "editintervaltraining.item.addtimeinterval.label";
    static constexpr const char* kPropertiesSectionKey =
        "editintervaltraining.properties.section.label";
    static constexpr const char* kRepeatLabelKey = "editintervaltraining.repeat.label";
    static constexpr const char* kWarmUpLabelKey = "editintervaltraining.warmup.label";
    static constexpr const char* kCoolDownLabelKey = "editintervaltraining.cooldown.label";
    static constexpr const char* kAlertTitleKey = "editintervaltraining.alert.title";
    static constexpr const char* kAlertMessageKey = "editintervaltraining.alert.message";
    static constexpr const char* kAlertButton = "OK";
    static constexpr int kAddDistanceTag = -1;
    static constexpr int kAddTimeTag = -2;
    enum Section : int { kSectionName = 0, kSectionIntervals = 1, kSectionProperties = 2 };

    // `editing` for a new training, which is then given its default intervals.
    SMWorkoutsAddEditIntervalsVC(std::shared_ptr<SMWorkout> workout, bool editing);

    const std::shared_ptr<SMWorkout>& workout() const { return workout_; }
    const std::shared_ptr<SMIntervalTraining>& intervalTraining() const {
        return intervalTraining_;
    }
    const std::shared_ptr<SMWidget>& nameRow() const { return nameRow_; }
    const std::shared_ptr<SMWidget>& repeatRow() const { return repeatRow_; }
    const std::shared_ptr<SMWidget>& warmUpRow() const { return warmUpRow_; }
    const std::shared_ptr<SMWidget>& coolDownRow() const { return coolDownRow_; }

    void viewWillAppear() override;
    void viewWillDisappear() override;
    void widgetValueSelected(SMWidget& widget) override;
    void widgetDeleted(SMWidget& widget) override;
    void sectionReordered(SMWidgetSection& section) override;
    void rightButtonPressed() override;

  private:
    void buildSections();
    void buildIntervalRows();
    void setEditingState(bool editing);
    void done();
    bool isLeavingNavigation() const;

    std::shared_ptr<SMWorkout> workout_;
    std::shared_ptr<SMIntervalTraining> intervalTraining_;
    bool isNew_;
    bool saved_ = false;
    std::shared_ptr<SMWidget> nameRow_;
    std::shared_ptr<SMWidgetSection> intervalSection_;
    std::shared_ptr<SMWidget> repeatRow_;
    std::shared_ptr<SMWidget> warmUpRow_;
    std::shared_ptr<SMWidget> coolDownRow_;
    std::vector<std::shared_ptr<SMPaceInterval>> shownIntervals_;
};
