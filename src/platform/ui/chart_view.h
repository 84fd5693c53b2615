#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/view.h"

namespace platform::ui {

// One named row of values over the chart's labels; a missing value (or one that is not a finite
// number) leaves a gap.
struct ChartSeries {
    std::string name;
    std::vector<std::optional<double>> values;
    Color color;
};

struct Chart {
    enum class Type { bar, line };
    Type type = Type::line;
    std::vector<std::string> labels;
    std::vector<ChartSeries> series;
    std::string xTitle;
    std::string yTitle;
    // The range of the value axis; none lets the page fit it to the values.
    std::optional<double> yMin;
    std::optional<double> yMax;
};

// A bar or line chart the page draws from the series the program hands it. Main thread only.
class ChartView : public View {
  public:
    explicit ChartView(Rect frame, Chart chart = {});

    const Chart& chart() const { return chart_; }
    void setChart(Chart chart);

  protected:
    void describe(nlohmann::json& json) const override;

  private:
    Chart chart_;
};

}  // namespace platform::ui
