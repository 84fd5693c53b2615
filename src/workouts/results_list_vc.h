#pragma once

#include <memory>
#include <vector>

#include "data/activity.h"
#include "forms/widget_render_vc.h"

// Every result of a race, in the order given; each opens its activity. Main thread only.
class SMResultsListVC : public SMWidgetRenderVC {
  public:
    static constexpr const char* kTitleKey = "raceAgainst.ResultsList.title";
    static constexpr const char* kSectionKey = "raceAgainst.ResultsList.section.label";

    explicit SMResultsListVC(std::vector<std::shared_ptr<SMActivity>> results);

    void widgetValueSelected(SMWidget& widget) override;

  private:
    std::vector<std::shared_ptr<SMActivity>> results_;
};
