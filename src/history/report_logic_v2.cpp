/*
 * Builds the report data. First it makes the periods, newest first, back from the current one,
 * each with an empty bucket for every activity-type label. Each fetched activity is then added to
 * the bucket for its period start and type label. Leading periods without distance are dropped,
 * and one series is made for each distinct label of a non-deleted type, oldest period first. Types
 * that share a label also share one bucket and one series.
 */
#include "history/report_logic_v2.h"

#include <map>

#include "data/activity_dao.h"
#include "platform/calendar.h"
#include "platform/date_format.h"
#include "platform/environment.h"

namespace {

// The summed activities of one period and label.
struct Bucket {
    std::int64_t duration = 0;
    double kmdistance = 0;
    double metersclimbed = 0;
    double caloriesBurned = 0;
    // This is the sum of each activity's average pace; result() divides it by the count, so the
    // mean is per activity, not weighted by distance.
    double paceSum = 0;
    double steps = 0;
    int count = 0;

    void add(const SMActivity& activity) {
        duration += static_cast<std::int64_t>(activity.duration());
        kmdistance += activity.kmDistance();
        metersclimbed += activity.metersClimbed();
        caloriesBurned += activity.burned();
        paceSum += activity.avgPace();
        steps += static_cast<double>(activity.steps());
        ++count;
    }

    SMReportResult result(std::string label) const {
        SMReportResult result;
        result.xaxislabel = std::move(label);
        result.duration = duration;
        result.kmdistance = static_cast<float>(kmdistance);
        result.metersclimbed = static_cast<float>(metersclimbed);
        result.caloriesBurned = static_cast<float>(caloriesBurned);
        // A bucket with no activities gives pace 0 instead of dividing by zero.
        result.averagePace = count ? static_cast<float>(paceSum / count) : 0.0f;
        result.steps = static_cast<std::int64_t>(steps);
        return result;
    }
};

struct Period {
    platform::Date start;
    std::map<std::string, Bucket> buckets;  // by activity-type label

    // The check is made after conversion to float, the same precision the result carries, so a
    // distance too small for a float counts as none.
    bool hasDistance() const {
        for (const auto& [label, bucket] : buckets)
            if (static_cast<float>(bucket.kmdistance) > 0) return true;
        return false;
    }
};

std::string labelOf(const std::shared_ptr<SMActivityType>& type) {
    return type ? type->label().value_or("") : "";
}

std::string periodLabel(platform::Date start, int timeSegmentType) {
    const auto& locale = platform::env().locale;
    // Falls back to en_US when the environment gives no locale.
    return platform::date_format::format(start,
                                         timeSegmentType == SMReportLogicV2::kWeek
                                             ? SMReportLogicV2::kWeekLabelPattern
                                             : SMReportLogicV2::kMonthLabelPattern,
                                         locale.empty() ? "en_US" : locale);
}

}  // namespace

platform::Date SMReportLogicV2::getTimeSegmentForDate(platform::Date date, int timeSegmentType) {
    switch (timeSegmentType) {
        case kWeek:
            return platform::calendar::startOfWeek(date);
        case kMonth:
            return platform::calendar::startOfMonth(date);
        default:
            // Any other kind leaves the date unchanged.
            return date;
    }
}

platform::Date SMReportLogicV2::previousTimeSegment(platform::Date date, int timeSegmentType) {
    switch (timeSegmentType) {
        case kWeek:
            return platform::calendar::addingDays(date, -7);
        case kMonth:
            return platform::calendar::addingMonths(date, -1);
        default:
            return date;
    }
}

platform::Date SMReportLogicV2::nextTimeSegment(platform::Date date, int timeSegmentType) {
    switch (timeSegmentType) {
        case kWeek:
            return platform::calendar::addingDays(date, 7);
        case kMonth:
            return platform::calendar::addingMonths(date, 1);
        default:
            return date;
    }
}

std::vector<std::shared_ptr<SMActivity>> SMReportLogicV2::getActivitiesForTimePeriod(
    int months) const {
    SMActivityDAO dao;
    auto profile = dao.getCurrentProfile();
    if (!profile) return {};
    // For example, with months 6 and a current date of July 15, activities fetched are those since
    // January 15.
    const auto since = platform::calendar::addingMonths(platform::env().clock->now(), -months);
    return dao.getActivitiesNotOlderThanDate(since, profile);
}

std::vector<std::shared_ptr<SMActivityType>> SMReportLogicV2::getCurrentActivityTypes() const {
    SMActivityDAO dao;
    auto profile = dao.getCurrentProfile();
    if (!profile) return {};
    return dao.getActivityTypesListWithProfile(profile);
}

SMReportData SMReportLogicV2::buildDataWithTimeSegmentType(int timeSegmentType) const {
    const auto types = getCurrentActivityTypes();
    // kWeek gives 12 periods; any other value gives 6.
    const int periodCount = timeSegmentType == kWeek ? kWeeksShown : kMonthsShown;

    // Newest first while they are made; every period has a bucket for every label.
    std::vector<Period> periods;
    auto start = getTimeSegmentForDate(platform::env().clock->now(), timeSegmentType);
    for (int i = 0; i < periodCount; ++i) {
        Period period{start, {}};
        // operator[] creates an empty bucket, so a period with no activities still yields zero
        // results for every label.
        for (const auto& type : types) period.buckets[labelOf(type)];
        periods.push_back(std::move(period));
        start = previousTimeSegment(start, timeSegmentType);
    }
    std::map<platform::Date, Period*> byStart;
    // The pointers stay valid because periods is not resized after this.
    for (auto& period : periods) byStart[period.start] = &period;

    // Six months always reaches the oldest period. For example, with a current date of July 15 the
    // oldest month starts on February 1, after January 15, and 12 weeks span only about 84 days.
    for (const auto& activity : getActivitiesForTimePeriod(kMonthsFetched)) {
        const auto startTime = activity->startTime();
        if (!startTime) continue;
        // The key comes from the same function used to build the period starts, so a match is
        // exact.
        const auto found = byStart.find(getTimeSegmentForDate(*startTime, timeSegmentType));
        if (found == byStart.end()) continue;
        const auto bucket = found->second->buckets.find(labelOf(activity->activityType()));
        // An activity whose type label is not among the profile's types is not counted.
        if (bucket == found->second->buckets.end()) continue;
        bucket->second.add(*activity);
    }

    // Oldest first from here on, without the leading periods that hold no distance.
    std::vector<const Period*> shown;
    for (auto period = periods.rbegin(); period != periods.rend(); ++period) {
        // Once a period with distance is found, every later period is kept, even an empty one. If
        // no period has distance, every series is empty.
        if (shown.empty() && !period->hasDistance()) continue;
        shown.push_back(&*period);
    }

    SMReportData data;
    for (const auto& type : types) {
        // A soft-deleted type gets no series, but its bucket still collects activities. A live
        // type with the same label therefore includes them.
        if (type->deleted()) continue;
        const auto label = labelOf(type);
        bool known = false;
        // Only the first type with a given label makes a series.
        for (const auto& series : data) known = known || series.label == label;
        if (known) continue;
        SMReportSeries series{label, {}};
        for (const auto* period : shown) {
            series.results.push_back(
                period->buckets.at(label).result(periodLabel(period->start, timeSegmentType)));
        }
        data.push_back(std::move(series));
    }
    return data;
}
