#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/activity.h"
#include "data/activity_type.h"
#include "data/report_result.h"
#include "platform/date.h"

// The results of one activity-type label over the report's periods, oldest first.
struct SMReportSeries {
    std::string label;
    std::vector<SMReportResult> results;
};
// One entry per label, in the order of the profile's activity types.
using SMReportData = std::vector<SMReportSeries>;

// Groups the current profile's recent activities into calendar periods (the last 12 weeks or the
// last 6 months, in the device's time zone) and activity types, and sums each group. Leading
// periods without any distance are left out. Stateless; main thread's store context.
class SMReportLogicV2 {
  public:
    enum TimeSegmentType : int { kWeek = 0, kMonth = 1 };
    static constexpr int kWeeksShown = 12;
    static constexpr int kMonthsShown = 6;
    // How far back the activities are fetched, whatever the period kind.
    static constexpr int kMonthsFetched = 6;
    static constexpr const char* kWeekLabelPattern = "MMM dd";
    static constexpr const char* kMonthLabelPattern = "MMM";

    // The start of the period of `kind` holding `date`: the Sunday of its week or the first of
    // its month, at 00:00; for any other kind the date itself.
    static platform::Date getTimeSegmentForDate(platform::Date date, int timeSegmentType);
    // One step (7 days or a month) back or on; any other kind leaves the date as it is.
    static platform::Date previousTimeSegment(platform::Date date, int timeSegmentType);
    static platform::Date nextTimeSegment(platform::Date date, int timeSegmentType);

    // The profile's activities not soft-deleted that started within the last `months`, oldest
    // first.
    std::vector<std::shared_ptr<SMActivity>> getActivitiesForTimePeriod(int months) const;
    // Every type of the profile, soft-deleted ones included, oldest first.
    std::vector<std::shared_ptr<SMActivityType>> getCurrentActivityTypes() const;

    SMReportData buildDataWithTimeSegmentType(int timeSegmentType) const;
    SMReportData buildWeeklyReport() const { return buildDataWithTimeSegmentType(kWeek); }
    SMReportData buildMonthlyReport() const { return buildDataWithTimeSegmentType(kMonth); }
};
