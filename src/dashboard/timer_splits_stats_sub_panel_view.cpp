/*
 * Lists the splits of the recorder's current metrics, newest first, in a sub panel. `willUpdate`
 * compares the split count with the count it last saw. `rows` builds either one placeholder row or
 * a distance and time pair for each split. `drawContentInContext` draws at most `kRowsShown` of
 * those rows, each as a rounded track with shadowed text on it.
 */
#include "dashboard/timer_splits_stats_sub_panel_view.h"

#include <algorithm>

#include "dashboard/panel_style.h"
#include "dashboard/stats_strings_builder.h"
#include "platform/environment.h"
#include "recording/activity_recorder.h"

using platform::ui::GraphicsContext;
using platform::ui::Point;
using platform::ui::Rect;
using Builder = SMStatsStringsBuilder;

SMTimerSplitsStatsSubPanelView::SMTimerSplitsStatsSubPanelView(
    Rect frame, const SMActivityRecorder& activityRecorder)
    : SMTimerSubPanelView(frame, activityRecorder) {
    // `previousSplitCount_` starts at 0, so with no splits `willUpdate` stays false. Without this
    // request, the no-split row would not be drawn before the first split.
    setNeedsDisplay();
}

std::string SMTimerSplitsStatsSubPanelView::title() const {
    return platform::localizedString(kTitleKey);
}

std::size_t SMTimerSplitsStatsSubPanelView::splitCount() const {
    return activityRecorder_.realTimeActivityStats()->usersCurrentMetrics().splits().size();
}

bool SMTimerSplitsStatsSubPanelView::willUpdate() {
    const auto count = splitCount();
    // The count stays the same across most of the roughly ten updates a second. For example, 3, 3,
    // 4 gives false, false, true, and 4 is then remembered.
    if (count == previousSplitCount_) return false;
    previousSplitCount_ = count;
    return true;
}

std::vector<SMTimerSplitsStatsSubPanelView::Row> SMTimerSplitsStatsSubPanelView::rows() const {
    const auto& splits = activityRecorder_.realTimeActivityStats()->usersCurrentMetrics().splits();
    std::vector<Row> rows;
    // The placeholder uses stat reference −1 with its texts in the value field: part 1 in
    // `splitDistance` and part 2 in `splitTime`.
    if (splits.empty()) {
        rows.push_back(
            {true, SMStatsStrings(-1, "", "", platform::localizedString(kNoSplitsPart1Key), ""),
             SMStatsStrings(-1, "", "", platform::localizedString(kNoSplitsPart2Key), "")});
        return rows;
    }
    // Walks from the back, so the last split in the list becomes the first row.
    for (auto split = splits.rbegin(); split != splits.rend(); ++split) {
        rows.push_back(
            {false,
             Builder::getStatsStringWithStatRef(Builder::kStatDistance,
                                                static_cast<float>((*split)->distance())),
             Builder::getStatsStringWithStatRef(Builder::kStatTotalElapsedTime,
                                                static_cast<float>((*split)->duration()))});
    }
    return rows;
}

void SMTimerSplitsStatsSubPanelView::drawContentInContext(GraphicsContext& context, Point origin) {
    const auto all = rows();
    // With five splits, only the first two rows are drawn, which are the two newest splits.
    const auto shown = std::min<std::size_t>(all.size(), kRowsShown);
    for (std::size_t r = 0; r < shown; ++r) {
        const auto& row = all[r];
        // Rows are 35 apart: row 0 starts at origin.y + 2 and row 1 at origin.y + 37.
        const double top = origin.y + 2 + kRowHeight * static_cast<double>(r);
        context.setFillColor(dashboard_style::kTrackColor);
        // The track is 3 points shorter than the row, which leaves a gap between rows.
        context.fillRoundedRect({origin.x + 1, top, 298, kRowHeight - 3}, 6);
        // The track is filled before the state is saved, so the shadow falls only on the row's
        // text, and restoring ends it before the next row.
        context.saveGState();
        context.setShadow(platform::ui::Shadow{{1, 1, 1, 0.5}, {0, 0}, 5});
        if (row.isNoSplit) {
            context.setFillColor(dashboard_style::kValueColor);
            // The two placeholder texts sit side by side, with the second right-aligned in its
            // cell.
            context.drawText(row.splitDistance.value(), {origin.x + 10, top + 7, 140, 20},
                             dashboard_style::kValueFont, 16);
            context.setFillColor(dashboard_style::kCaptionColor);
            context.drawText(row.splitTime.value(), {origin.x + 150, top + 7, 140, 20},
                             dashboard_style::kValueFont, 16, platform::ui::TextAlignment::right);
        } else {
            const struct {
                const SMStatsStrings& stat;
                double x;
            } cells[] = {{row.splitDistance, origin.x + 10}, {row.splitTime, origin.x + 159}};
            for (const auto& cell : cells) {
                // Each unit starts 5 points after the measured width of its value, so it follows
                // the number however long the number is.
                const double width = dashboard_style::approximateTextWidth(cell.stat.value(), 20);
                context.setFillColor(dashboard_style::kValueColor);
                context.drawText(cell.stat.value(), {cell.x, top + 5, width + 2, 24},
                                 dashboard_style::kValueFont, 20);
                context.setFillColor(dashboard_style::kCaptionColor);
                context.drawText(cell.stat.unit(), {cell.x + width + 5, top + 11, 60, 16},
                                 dashboard_style::kCaptionFont, 12);
            }
        }
        context.restoreGState();
    }
}
