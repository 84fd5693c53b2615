#pragma once

#include <string>
#include <vector>

#include "history/report_logic_v2.h"
#include "platform/ui/chart_view.h"

// One summary report: what it sums (distance, energy or steps) over which periods (weeks or
// months), and the result of its last run. It hands the result to a chart either as the script
// calls of a chart page or as the series of a chart view; both carry the same numbers.
// Main thread's store context.
class SMReport {
  public:
    enum ReportType : int { kDistance = 0, kEnergy = 1, kSteps = 3 };
    enum ReportDuration : int { kWeekly = 0, kMonthly = 1 };
    static constexpr std::size_t kSeriesNameCharacters = 40;
    static constexpr double kMilesPerKilometre = 0.621371192;
    static constexpr const char* kRunReportScript = "runreport();";

    int reportType() const { return reportType_; }
    void setReportType(int type) { reportType_ = type; }
    int reportDuraton() const { return reportDuraton_; }
    void setReportDuraton(int duration) { reportDuraton_ = duration; }
    const SMReportData& result() const { return result_; }

    // Builds the weekly (duration 0) or monthly (1) report and keeps it; another duration
    // leaves the last result.
    void runReport();

    std::string getReportYAxisJavascript() const;
    std::string getReportXAxisCategoriesJavascript() const;
    std::string getReportSeriesJavascript() const;

    // The unit named on the value axis: "km", "mi", "cal", "steps", or "" for another type.
    std::string yAxisUnit() const;
    // The period labels: those of the first series.
    std::vector<std::string> categories() const;
    // One period's value as the chart writes it ("6.21", "412.5", "9120").
    std::string valueText(const SMReportResult& result) const;
    // The same number as drawn.
    double value(const SMReportResult& result) const;
    // The label of a series as the chart names it: at most kSeriesNameCharacters characters.
    static std::string seriesName(const std::string& label);

    platform::ui::Chart chart() const;

  private:
    int reportType_ = kDistance;
    int reportDuraton_ = kMonthly;
    SMReportData result_;
};
