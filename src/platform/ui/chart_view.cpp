/*
 * Stores a chart and writes it into the view's JSON under "chart", with labels, series colours,
 * axis titles and an optional value range. Missing values and values that are not finite numbers
 * become JSON null, so the page leaves gaps there or fits the axis itself.
 */
#include "platform/ui/chart_view.h"

#include <cmath>

namespace platform::ui {

namespace {

nlohmann::json numberOrNull(const std::optional<double>& value) {
    // Example: the values {1.5, none, NaN} are written as [1.5, null, null].
    return value && std::isfinite(*value) ? nlohmann::json(*value) : nlohmann::json();
}

}  // namespace

ChartView::ChartView(Rect frame, Chart chart) : View("chart", frame), chart_(std::move(chart)) {}

void ChartView::setChart(Chart chart) {
    chart_ = std::move(chart);
    // Every new chart asks for a redraw, even if it equals the old one.
    setNeedsDisplay();
}

void ChartView::describe(nlohmann::json& json) const {
    auto series = nlohmann::json::array();
    for (const auto& row : chart_.series) {
        auto values = nlohmann::json::array();
        for (const auto& value : row.values) values.push_back(numberOrNull(value));
        series.push_back(
            {{"name", row.name}, {"values", std::move(values)}, {"color", ui::toJson(row.color)}});
    }
    // Any type other than bar is written as "line".
    json["chart"] = {{"type", chart_.type == Chart::Type::bar ? "bar" : "line"},
                     {"labels", chart_.labels},
                     {"series", std::move(series)},
                     {"xTitle", chart_.xTitle},
                     {"yTitle", chart_.yTitle},
                     {"yMin", numberOrNull(chart_.yMin)},
                     {"yMax", numberOrNull(chart_.yMax)}};
}

}  // namespace platform::ui
