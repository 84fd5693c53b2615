/*
 * Keeps the timer panel's three statistics for each activity type in the platform defaults and
 * edits them. Each choice is a dictionary under `storeKey` with three integer entries.
 * `choiceForActivityType` reads it and falls back to `defaultChoice` entry by entry. An edit goes
 * through `step`: it reads the current choice, moves one place along `statRefCycle`, writes back
 * all three entries and synchronizes the store. `setUpMissingChoices` seeds the default for every
 * type that has no key and synchronizes once at the end.
 */
#include "dashboard/timer_panel_stats_choice.h"

#include <algorithm>

#include "dashboard/stats_strings_builder.h"
#include "data/activity_type.h"
#include "data/sm_defaults.h"
#include "platform/environment.h"
#include "platform/log.h"

namespace {

using Builder = SMStatsStringsBuilder;

bool isPedometerEdition() {
    return platform::env().defaults->boolForKey(SMDefaults::kIsPedoVersionKey);
}

// A missing entry or one that is not an integer (a float, for example) gives the fallback for that
// place only.
int storedStat(const platform::Defaults::Dictionary& entry, const char* name, int fallback) {
    const auto found = entry.find(name);
    if (found == entry.end() || !found->is_number_integer()) return fallback;
    return found->get<int>();
}

// A failed synchronize is only logged; callers carry on as if the write had succeeded.
void flushStore() {
    std::string error;
    if (!platform::env().defaults->synchronize(&error)) {
        platform::log("timer panel statistics not written: " + error);
    }
}

}  // namespace

// Every place other than left and right reads the primary statistic.
int SMTimerPanelStatsChoice::Choice::at(Place place) const {
    switch (place) {
        case kLeft:
            return leftStat;
        case kRight:
            return rightStat;
        case kPrimary:
            break;
    }
    return primaryStat;
}

// A value outside the three places leaves the choice unchanged.
void SMTimerPanelStatsChoice::Choice::set(Place place, int statRef) {
    switch (place) {
        case kLeft:
            leftStat = statRef;
            return;
        case kRight:
            rightStat = statRef;
            return;
        case kPrimary:
            primaryStat = statRef;
            return;
    }
}

SMTimerPanelStatsChoice::Choice SMTimerPanelStatsChoice::defaultChoice() {
    // The values are in primary, left, right order, matching `Choice`'s fields.
    return {Builder::kStatTotalElapsedTime,
            isPedometerEdition() ? Builder::kStatSteps : Builder::kStatDistance,
            Builder::kStatCaloriesBurned};
}

std::string SMTimerPanelStatsChoice::storeKey(const SMActivityType& type) {
    // A type without a label gets the bare suffix as its key, so all unlabelled types share one
    // stored choice.
    return type.label().value_or("") + kMainPanelStatsSuffix;
}

void SMTimerPanelStatsChoice::store(const SMActivityType& type, const Choice& choice) {
    auto& defaults = *platform::env().defaults;
    const auto key = storeKey(type);
    defaults.removeObject(key);
    defaults.setDictionary(key, {{kPrimaryStatEntry, choice.primaryStat},
                                 {kLeftStatEntry, choice.leftStat},
                                 {kRightStatEntry, choice.rightStat}});
}

void SMTimerPanelStatsChoice::setUpMissingChoices(
    const std::vector<std::shared_ptr<SMActivityType>>& types) {
    // Tracks whether anything was written, so the store is synchronized once and only if needed.
    bool written = false;
    for (const auto& type : types) {
        // Null entries are skipped, and types that already have a key keep it, so choices the user
        // made are not reset.
        if (!type || platform::env().defaults->hasKey(storeKey(*type))) continue;
        store(*type, defaultChoice());
        written = true;
    }
    if (written) flushStore();
}

SMTimerPanelStatsChoice::Choice SMTimerPanelStatsChoice::choiceForActivityType(
    const SMActivityType& type) {
    const auto fallback = defaultChoice();
    const auto entry = platform::env().defaults->dictionaryForKey(storeKey(type));
    // A missing entry, or one that is not a dictionary, gives the whole default.
    if (!entry || !entry->is_object()) return fallback;
    return {storedStat(*entry, kPrimaryStatEntry, fallback.primaryStat),
            storedStat(*entry, kLeftStatEntry, fallback.leftStat),
            storedStat(*entry, kRightStatEntry, fallback.rightStat)};
}

// Both editions give ten entries. A pedometer edition has elapsed time, steps, distance and
// calories followed by the six pace and speed references. The other editions have elapsed time,
// distance, calories and climbed followed by the same six.
std::vector<int> SMTimerPanelStatsChoice::statRefCycle() {
    // The current speed appears once, with the other speeds: listed twice, every step from it
    // would return to the same neighbour and never reach the average and maximum speed.
    std::vector<int> cycle{Builder::kStatTotalElapsedTime};
    if (isPedometerEdition()) cycle.push_back(Builder::kStatSteps);
    cycle.insert(cycle.end(), {Builder::kStatDistance, Builder::kStatCaloriesBurned});
    if (!isPedometerEdition()) cycle.push_back(Builder::kStatClimbed);
    cycle.insert(cycle.end(),
                 {Builder::kStatCurrentPace, Builder::kStatAveragePace, Builder::kStatMaxPace,
                  Builder::kStatCurrentSpeed, Builder::kStatAverageSpeed, Builder::kStatMaxSpeed});
    return cycle;
}

int SMTimerPanelStatsChoice::nextStatRef(int statRef) {
    const auto cycle = statRefCycle();
    const auto found = std::find(cycle.begin(), cycle.end(), statRef);
    // Both the last entry and a reference missing from the cycle go to the front. For example,
    // next after max speed is elapsed time, and steps on a non-pedometer edition also steps to
    // elapsed time.
    if (found == cycle.end() || found + 1 == cycle.end()) return cycle.front();
    return *(found + 1);
}

int SMTimerPanelStatsChoice::previousStatRef(int statRef) {
    const auto cycle = statRefCycle();
    const auto found = std::find(cycle.begin(), cycle.end(), statRef);
    // Previous from elapsed time, or from a reference missing from the cycle, wraps to max speed
    // at the back.
    if (found == cycle.end() || found == cycle.begin()) return cycle.back();
    return *(found - 1);
}

SMTimerPanelStatsChoice::Choice SMTimerPanelStatsChoice::step(const SMActivityType& type,
                                                              Place place, int (*move)(int)) {
    // This is a read-modify-write. The other two places are stored as they were read, so any
    // fallback values become stored entries.
    auto choice = choiceForActivityType(type);
    choice.set(place, move(choice.at(place)));
    store(type, choice);
    // Each single step is flushed right away, so every edit reaches the store as it happens.
    flushStore();
    return choice;
}

SMTimerPanelStatsChoice::Choice SMTimerPanelStatsChoice::stepForward(const SMActivityType& type,
                                                                     Place place) {
    return step(type, place, nextStatRef);
}

SMTimerPanelStatsChoice::Choice SMTimerPanelStatsChoice::stepBackward(const SMActivityType& type,
                                                                      Place place) {
    return step(type, place, previousStatRef);
}
