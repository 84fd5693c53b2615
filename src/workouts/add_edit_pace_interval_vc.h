#pragma once

#include <memory>

#include "data/interval_training.h"
#include "data/pace_interval.h"
#include "forms/widget_render_vc.h"

// The editor of one pace interval: a distance (in kilometres or miles, as the user picks it) or
// a duration, and one of the four paces. Opened without an interval it makes one at once, at the
// end of the training, and cancelling takes that one away again (soft delete). Done stores the
// values; cancelling an existing interval shows its stored values again. Main thread only; main
// thread's store context.
class SMAddEditPaceIntervalVC : public SMWidgetRenderVC {
  public:
    static constexpr const char* kDistanceTitleKey = "editpaceinterval.title.distinterval";
    static constexpr const char* kTimeTitleKey = "editpaceinterval.title.timeinterval";
    static constexpr const char* kDoneButtonKey = "editpaceinterval.donebutton.label";
    static constexpr const char* kCancelButtonKey = "editpaceinterval.cancelbutton.label";
    static constexpr const char* kEditButtonKey = "editpaceinterval.editbutton.label";
    static constexpr const char* kDistanceSectionKey = "editpaceinterval.distance.section.label";
    static constexpr const char* kDistanceLabelKey = "editpaceinterval.distance.label";
    static constexpr const char* kTimeSectionKey = "editpaceinterval.time.section.label";
    static constexpr const char* kTimeLabelKey = "editpaceinterval.time.label";
    static constexpr const char* kPaceLabelKey = "editpaceinterval.pace.label";
    // Kinds of interval: those of SMPaceInterval's `type`.
    static constexpr int kKilometreKind = 0;
    static constexpr int kDistanceKind = 1;
    static constexpr int kDurationKind = 2;

    // `paceInterval` none for a new one of `paceType`.
    SMAddEditPaceIntervalVC(std::shared_ptr<SMIntervalTraining> intervalTraining,
                            std::shared_ptr<SMPaceInterval> paceInterval, int paceType,
                            bool editEnabled);

    const std::shared_ptr<SMPaceInterval>& paceInterval() const { return paceInterval_; }
    bool isNew() const { return isNew_; }
    bool isEditingInterval() const { return editing_; }
    // The distance or duration row, and the pace row.
    const std::shared_ptr<SMWidget>& amountRow() const { return amountRow_; }
    const std::shared_ptr<SMWidget>& paceRow() const { return paceRow_; }

    void leftButtonPressed() override;
    void rightButtonPressed() override;

  private:
    bool isDuration() const { return paceType_ == kDurationKind; }
    void buildRows();
    void setEditingState(bool editing);
    void done();
    void cancel();

    std::shared_ptr<SMIntervalTraining> intervalTraining_;
    std::shared_ptr<SMPaceInterval> paceInterval_;
    int paceType_;
    bool isNew_ = false;
    bool editing_ = false;
    std::shared_ptr<SMWidget> amountRow_;
    std::shared_ptr<SMWidget> paceRow_;
};
