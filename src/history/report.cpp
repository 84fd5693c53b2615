/*
 * Runs SMReportLogicV2 for the chosen duration and keeps the result. It formats that result for a
 * chart either as script calls (setYAxis, setXAxisCategories, setSeries) or as a platform Chart.
 * Both paths take their numbers from valueText, so the chart view draws the printed, rounded
 * values. The period labels come from the first series only.
 */
#include "history/report.h"

#include <cstdio>
#include <cstdlib>

#include "data/unit.h"
#include "history/chart_palette.h"
#include "history/script_text.h"

void SMReport::runReport() {
    SMReportLogicV2 logic;
    // These are two separate checks; a duration other than weekly or monthly leaves result_ as it
    // was.
    if (reportDuraton_ == kWeekly) result_ = logic.buildWeeklyReport();
    if (reportDuraton_ == kMonthly) result_ = logic.buildMonthlyReport();
}

std::string SMReport::yAxisUnit() const {
    switch (reportType_) {
        case kDistance:
            // Distance unit 1 is named km; any other value is named mi.
            return SMUnit::getCurrentDistanceUnit() == 1 ? "km" : "mi";
        case kEnergy:
            return "cal";
        case kSteps:
            return "steps";
        default:
            return "";
    }
}

std::string SMReport::getReportYAxisJavascript() const {
    const auto unit = yAxisUnit();
    // When the unit is empty, no setYAxis call is written at all.
    return unit.empty() ? "" : "setYAxis(" + scriptString(unit) + ");";
}

std::vector<std::string> SMReport::categories() const {
    std::vector<std::string> labels;
    if (result_.empty()) return labels;
    for (const auto& period : result_.front().results) labels.push_back(period.xaxislabel);
    return labels;
}

std::string SMReport::getReportXAxisCategoriesJavascript() const {
    std::string script = "setXAxisCategories([";
    const auto labels = categories();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (i) script += ",";
        script += scriptString(labels[i]);
    }
    return script + "]);";
}

std::string SMReport::valueText(const SMReportResult& result) const {
    char text[64] = "";
    switch (reportType_) {
        case kDistance: {
            // Distances are stored in km and scaled only when the unit is not 1. For example, 10
            // km gives 6.21371 and prints as "6.21".
            const double miles = SMUnit::getCurrentDistanceUnit() == 1 ? 1.0 : kMilesPerKilometre;
            std::snprintf(text, sizeof text, "%.02f", result.kmdistance * miles);
            break;
        }
        case kEnergy:
            std::snprintf(text, sizeof text, "%.01f", result.caloriesBurned);
            break;
        case kSteps:
            // Steps are printed as a whole number.
            std::snprintf(text, sizeof text, "%lld", static_cast<long long>(result.steps));
            break;
        default:
            break;
    }
    // For an unknown type the text stays empty, which value() reads as 0.
    return text;
}

double SMReport::value(const SMReportResult& result) const {
    // The number is parsed back from the text so the chart view shows the same rounded value as
    // the script, for example 6.21 rather than 6.21371.
    return std::strtod(valueText(result).c_str(), nullptr);
}

std::string SMReport::seriesName(const std::string& label) {
    return firstCharacters(label, kSeriesNameCharacters);
}

std::string SMReport::getReportSeriesJavascript() const {
    std::string script = "setSeries([";
    for (std::size_t i = 0; i < result_.size(); ++i) {
        if (i) script += ",";
        script += "{name: " + scriptString(seriesName(result_[i].label)) + ", data: [";
        const auto& results = result_[i].results;
        for (std::size_t j = 0; j < results.size(); ++j) {
            if (j) script += ",";
            script += valueText(results[j]);
        }
        script += "]}";
    }
    return script + "]);";
}

platform::ui::Chart SMReport::chart() const {
    platform::ui::Chart chart;
    chart.type = platform::ui::Chart::Type::bar;
    chart.labels = categories();
    chart.yTitle = yAxisUnit();
    chart.yMin = 0;
    for (const auto& series : result_) {
        platform::ui::ChartSeries row{
            seriesName(series.label), {}, chartColor(chart.series.size())};
        for (const auto& result : series.results) row.values.push_back(value(result));
        chart.series.push_back(std::move(row));
    }
    return chart;
}
