#pragma once

#include <memory>
#include <string>
#include <vector>

class SMActivityType;

// The three statistics of the timer panel (primary, left, right), chosen per activity type and
// kept in the key-value store under the type's label followed by "mainPanelStats". The edit mode
// steps each place through one cycle of statistic references. Main thread only.
class SMTimerPanelStatsChoice {
  public:
    enum Place { kPrimary, kLeft, kRight };

    struct Choice {
        int primaryStat;
        int leftStat;
        int rightStat;

        int at(Place place) const;
        void set(Place place, int statRef);
        bool operator==(const Choice&) const = default;
    };

    static constexpr const char* kMainPanelStatsSuffix = "mainPanelStats";
    static constexpr const char* kPrimaryStatEntry = "dashboard.timer.mainPanel.primaryStat";
    static constexpr const char* kLeftStatEntry = "dashboard.timer.mainPanel.leftStat";
    static constexpr const char* kRightStatEntry = "dashboard.timer.mainPanel.rightStat";

    // Elapsed time, distance and calories; steps instead of distance on a pedometer edition.
    static Choice defaultChoice();
    // Every type in `types` without a stored choice gets the default one; the store is flushed
    // when anything was written.
    static void setUpMissingChoices(const std::vector<std::shared_ptr<SMActivityType>>& types);
    // The stored choice of the type; a missing entry reads as its default.
    static Choice choiceForActivityType(const SMActivityType& type);

    // The references the edit mode offers, in order: steps only on a pedometer edition, climb
    // only on the others.
    static std::vector<int> statRefCycle();
    // The next or previous reference of the cycle, wrapping around; a reference the cycle does
    // not hold steps to its first (next) or last (previous) entry.
    static int nextStatRef(int statRef);
    static int previousStatRef(int statRef);

    // Moves one place forwards or backwards through the cycle, stores all three places at once
    // and flushes the store. Returns the new choice.
    static Choice stepForward(const SMActivityType& type, Place place);
    static Choice stepBackward(const SMActivityType& type, Place place);

  private:
    static std::string storeKey(const SMActivityType& type);
    static void store(const SMActivityType& type, const Choice& choice);
    static Choice step(const SMActivityType& type, Place place, int (*move)(int));
};
