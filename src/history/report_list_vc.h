#pragma once

#include "forms/widget_render_vc.h"

// The summary reports to choose from: distance and energy (steps only where steps are counted,
// which this version does not do). Each opens its chart. Main thread only.
class SMReportListVC : public SMWidgetRenderVC {
  public:
    static constexpr const char* kTitleKey = "reportList.title";
    static constexpr const char* kDistanceKey = "reportList.distanceReports";
    static constexpr const char* kEnergyKey = "reportList.caloriesBurned.short";
    static constexpr const char* kStepsKey = "reportList.stepsReport";

    SMReportListVC();

    void viewDidLoad() override;
    void widgetValueSelected(SMWidget& widget) override;
};
