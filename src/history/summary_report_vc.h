#pragma once

#include <memory>
#include <string>

#include "history/report.h"
#include "platform/ui/chart_view.h"
#include "platform/ui/segmented_view.h"
#include "platform/ui/view_controller.h"

// One summary report as a bar chart per activity type, with a two-way switch between the last
// 12 weeks and the last 6 months (months first). Every change of the switch builds the chosen
// report afresh. Main thread only.
class SMSummaryReportVC : public platform::ui::ViewController {
  public:
    static constexpr const char* kWeekly = "Weekly";
    static constexpr const char* kMonthly = "Monthly";

    SMSummaryReportVC(int reportType, std::string reportTitle);

    const SMReport& report() const { return report_; }
    const std::shared_ptr<platform::ui::ChartView>& chartView() const { return chart_; }
    const std::shared_ptr<platform::ui::SegmentedView>& segmentedView() const { return segments_; }

    void viewDidLoad() override;
    // Index 0 weekly, 1 monthly.
    void segmentValueChanged(int index);

  private:
    void runReport(int duration);

    SMReport report_;
    std::string reportTitle_;
    std::shared_ptr<platform::ui::SegmentedView> segments_;
    std::shared_ptr<platform::ui::ChartView> chart_;
};
