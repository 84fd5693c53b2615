#pragma once

#include <vector>

#include "dashboard/stats_strings.h"
#include "dashboard/timer_sub_panel_view.h"

// The splits so far, newest first, each as its distance and its time; before the first split one
// row says none has been run yet. Only the newest rows that fit are drawn. It redraws only when
// the split count changed since the rows were last counted.
class SMTimerSplitsStatsSubPanelView : public SMTimerSubPanelView {
  public:
    static constexpr const char* kTitleKey = "dashboard.timer.subPanel.splits.title";
    static constexpr const char* kNoSplitsPart1Key =
        "dashboard.timer.subPanel.splits.nosplitspart1";
    static constexpr const char* kNoSplitsPart2Key =
        "dashboard.timer.subPanel.splits.nosplitspart2";
    static constexpr double kRowHeight = 35;
    static constexpr int kRowsShown = 2;

    // One row of the table: a split's distance and time, or the two texts for no split.
    struct Row {
        bool isNoSplit = false;
        SMStatsStrings splitDistance;
        SMStatsStrings splitTime;
    };

    SMTimerSplitsStatsSubPanelView(platform::ui::Rect frame,
                                   const SMActivityRecorder& activityRecorder);

    std::string title() const override;
    bool willUpdate() override;
    // The rows of the table, newest split first; one no-split row before the first split.
    std::vector<Row> rows() const;

  protected:
    void drawContentInContext(platform::ui::GraphicsContext& context,
                              platform::ui::Point origin) override;

  private:
    std::size_t splitCount() const;

    std::size_t previousSplitCount_ = 0;
};
