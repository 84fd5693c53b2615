#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/activity.h"
#include "data/gps_point.h"
#include "history/speed_pace_series.h"
#include "platform/run_loop.h"
#include "platform/ui/chart_view.h"
#include "platform/ui/label_view.h"
#include "platform/ui/segmented_view.h"
#include "platform/ui/view_controller.h"

// The speed or pace of one activity over its time as a line chart, turned sideways, with a
// two-way switch between the two. The samples are read a moment after the screen is first shown
// (a busy note stands meanwhile), so the screen itself appears at once. Main thread only.
class SMSpeedElevationGraphsVC : public platform::ui::ViewController {
  public:
    static constexpr const char* kSpeedTitleKey = "activityDetails.paceGraph.pedoLabel";
    static constexpr const char* kPaceTitleKey = "activityDetails.paceGraph.Pacelabel";
    static constexpr const char* kSpeedSegment = "Speed";
    static constexpr const char* kPaceSegment = "Pace";
    static constexpr const char* kLoadingText = "Loading..";
    static constexpr const char* kSeriesName = "Pace";
    static constexpr const char* kXAxisTitle = "Time";
    static constexpr double kLoadDelay = 0.01;

    explicit SMSpeedElevationGraphsVC(std::shared_ptr<SMActivity> selectedActivity);

    const std::shared_ptr<SMActivity>& selectedActivity() const { return selectedActivity_; }
    const std::vector<SMGPSPoint>& gpsDataArray() const { return gpsDataArray_; }
    // 0 or 1 speed, 2 pace.
    int reportType() const { return reportType_; }
    bool dataLoaded() const { return dataLoaded_; }
    const std::shared_ptr<platform::ui::ChartView>& chartView() const { return chart_; }
    const std::shared_ptr<platform::ui::SegmentedView>& segmentedView() const { return segments_; }

    bool prefersLandscape() const override { return true; }
    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

    // Index 0 speed, 1 pace.
    void segmentValueChanged(int index);

    // The calls a chart page of this graph receives, texts escaped as script strings.
    std::string getReportYAxisJavascript() const;
    std::string getReportXAxisJavascript() const;
    // The series call and the categories call.
    std::pair<std::string, std::string> getReportSeriesJavascript() const;
    static double paceFromSpeed(double speed) { return SMSpeedPaceSeries::paceFromSpeed(speed); }

  private:
    void loadData();
    void showChart();
    std::string yAxisTitle() const;
    SMSpeedPaceSeries series() const;

    std::shared_ptr<SMActivity> selectedActivity_;
    std::vector<SMGPSPoint> gpsDataArray_;
    int reportType_ = 0;
    bool dataLoaded_ = false;
    std::shared_ptr<platform::ui::SegmentedView> segments_;
    std::shared_ptr<platform::ui::ChartView> chart_;
    std::shared_ptr<platform::ui::LabelView> loading_;
    std::shared_ptr<platform::Timer> loadTimer_;
};
