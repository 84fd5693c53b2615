/*
 * For one race-against workout, shows a best-time row and then the bests by whole distance unit
 * for its race-against. The best time is the shortest whole-second duration among the activities
 * recorded with the workout. The race-against's track replaces it only when it is strictly faster.
 * Choosing a row is handed to personal_best_rows::openActivity.
 */
#include "history/race_against_splits_vc.h"

#include "data/race_against.h"
#include "data/unit.h"
#include "history/personal_best_list_vc.h"
#include "history/personal_bests.h"
#include "history/race_against_title.h"
#include "platform/environment.h"

SMRaceAgainstSplitsVC::SMRaceAgainstSplitsVC(std::shared_ptr<SMWorkout> workout)
    : workout_(std::move(workout)) {
    widgetTableParms().title = raceAgainstTitle(*workout_);
}

void SMRaceAgainstSplitsVC::viewDidLoad() {
    const auto race = workout_->raceAgainst();
    const auto track = race ? race->track() : nullptr;

    auto best = std::make_shared<SMWidgetSection>(kSectionBestTime);
    const auto raced = workout_->activities();
    // When the workout was never raced, bestTimeActivity_ stays null and the track is not
    // compared, even if it exists.
    if (raced.empty()) {
        best->widgetArray().push_back(personal_best_rows::noTimesRow(kSectionBestTime));
        personal_best_rows::enableNoTimesHelp(widgetTableParms());
    } else {
        // Whole seconds; on equal times the one found first stays.
        const auto seconds = [](const SMActivity& activity) {
            // Durations are truncated to whole seconds, so 61.9 and 61.2 both count as 61 and the
            // activity met first stays best.
            return static_cast<std::int64_t>(activity.duration());
        };
        for (const auto& activity : raced) {
            if (!bestTimeActivity_ || seconds(*activity) < seconds(*bestTimeActivity_))
                bestTimeActivity_ = activity;
        }
        // A non-empty raced list has already set bestTimeActivity_ here. A track whose time equals
        // the best raced time does not replace it.
        if (track && seconds(*track) < seconds(*bestTimeActivity_)) bestTimeActivity_ = track;
        auto row = SMWidget::initWithType(kWidgetSmallSelect);
        row->setSectiontag(kSectionBestTime);
        row->setMainLabel(platform::localizedString(kBestTimeKey));
        row->setValue(SMUnit::formatNSTimeIntervalAsNSString(
            static_cast<double>(seconds(*bestTimeActivity_))));
        row->setContext(std::weak_ptr<SMActivity>(bestTimeActivity_));
        best->widgetArray().push_back(row);
    }

    // race is null when the workout has no race-against; with no type either, SMPersonalBests
    // finds no candidates and the list is empty.
    results_ = SMPersonalBests().getTopDistanceTimesForCurrentProfileAndRaceAgainst(race);
    auto bests = std::make_shared<SMWidgetSection>(kSectionBests);
    bests->setSectionHeaderTxt(platform::localizedString(personal_best_rows::kResultsHeaderKey));
    bests->widgetArray() = personal_best_rows::rows(results_, kSectionBests);
    widgetSectionsArray() = {best, bests};
    SMWidgetRenderVC::viewDidLoad();
}

void SMRaceAgainstSplitsVC::widgetValueSelected(SMWidget& widget) {
    personal_best_rows::openActivity(*this, widget);
}
