/*
 * Builds the strip's pages from the recorder's state, connects each page's turn callback to
 * pageChanged, and restores or stores the page shown. The constructor has to run loadSubPanelViews
 * before it reads the stored page, because hasGoalPanel_ and the page count come from there. Every
 * turn goes through pageChanged, which wraps the page into range and shows it through showPage.
 * Only when there is no goal panel and the key is non-empty does it also write the page to the
 * key-value store and synchronize.
 */
#include "dashboard/sub_panel_strip.h"

#include "dashboard/timer_goal_sub_panel_view.h"
#include "dashboard/timer_historic_stats_sub_panel_view.h"
#include "dashboard/timer_splits_stats_sub_panel_view.h"
#include "data/activity_type.h"
#include "platform/environment.h"
#include "platform/log.h"
#include "recording/activity_recorder.h"
#include "stats/custom_goal_real_time_stats.h"

SMSubPanelStrip::SMSubPanelStrip(platform::ui::Rect frame,
                                 const SMActivityRecorder& activityRecorder)
    : activityRecorder_(activityRecorder) {
    loadSubPanelViews(frame);
    int page = 0;
    if (!hasGoalPanel_) {
        const auto key = storeKey();
        // Without an activity type the key is empty, and the strip starts at page 0.
        if (!key.empty()) page = static_cast<int>(platform::env().defaults->integerForKey(key));
    }
    // A page stored by an edition with more panels falls back to the first.
    if (page < 0 || page >= static_cast<int>(panels_.size())) page = 0;
    showPage(page);
}

void SMSubPanelStrip::loadSubPanelViews(platform::ui::Rect frame) {
    if (const auto goal = activityRecorder_.realTimeActivityStats()->customGoalRealTimeStats()) {
        hasGoalPanel_ = true;
        panels_.push_back(std::make_shared<SMTimerGoalSubPanelView>(
            frame, activityRecorder_,
            goal->isDistanceType() ? SMTimerGoalSubPanelView::kDistanceGoal
                                   : SMTimerGoalSubPanelView::kTimeGoal));
    }
    panels_.push_back(std::make_shared<SMTimerHistoricStatsSubPanelView>(
        frame, activityRecorder_, SMTimerHistoricStatsSubPanelView::kPace));
    panels_.push_back(std::make_shared<SMTimerHistoricStatsSubPanelView>(
        frame, activityRecorder_, SMTimerHistoricStatsSubPanelView::kSpeed));
    panels_.push_back(std::make_shared<SMTimerSplitsStatsSubPanelView>(frame, activityRecorder_));
    // Each panel's step is added to the current page at the time of the turn, so a step of -1 on
    // page 0 reaches pageChanged as -1 and is wrapped there.
    for (const auto& panel : panels_) {
        // The panels live no longer than the strip.
        panel->setOnTurn([this](int step) { pageChanged(currentPage_ + step); });
    }
}

std::string SMSubPanelStrip::storeKey() const {
    const auto& type = activityRecorder_.currentActivityConfigSet().activityTypeInContext();
    // No type in context gives an empty key, which turns off both the restore and the store.
    if (!type) return {};
    // A type without a label still gets a key: the bare suffix.
    return type->label().value_or("") + kSubPanelStatsSuffix;
}

void SMSubPanelStrip::pageChanged(int page) {
    const int count = static_cast<int>(panels_.size());
    // The double modulo keeps negative steps in range. With count 4, page -1 gives ((-1 % 4) + 4)
    // % 4 = 3 and page 4 gives 0. The count is never zero, since loadSubPanelViews always adds
    // three panels.
    showPage(((page % count) + count) % count);
    if (hasGoalPanel_) return;
    const auto key = storeKey();
    if (key.empty()) return;
    auto& defaults = *platform::env().defaults;
    defaults.setInteger(key, currentPage_);
    std::string error;
    // A failed synchronize is only logged, and the new page stays shown.
    if (!defaults.synchronize(&error)) platform::log("dashboard: the page was not kept: " + error);
}

void SMSubPanelStrip::showPage(int page) {
    currentPage_ = page;
    const int count = static_cast<int>(panels_.size());
    for (int index = 0; index < count; ++index) {
        panels_[static_cast<std::size_t>(index)]->setHidden(index != page);
        panels_[static_cast<std::size_t>(index)]->setPage(index, count);
    }
}

std::vector<std::shared_ptr<platform::ui::View>> SMSubPanelStrip::views() const {
    return {panels_.begin(), panels_.end()};
}
