/*
 * Lists two report kinds, distance and energy. Each row is tagged with its SMReport type, and
 * choosing one pushes an SMSummaryReportVC with that tag and the row's label. kStepsKey gets no
 * row here.
 */
#include "history/report_list_vc.h"

#include "history/report.h"
#include "history/summary_report_vc.h"
#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"

SMReportListVC::SMReportListVC() {
    widgetTableParms().title = platform::localizedString(kTitleKey);
}

void SMReportListVC::viewDidLoad() {
    auto section = std::make_shared<SMWidgetSection>();
    for (const auto& [type, key] :
         {std::pair{SMReport::kDistance, kDistanceKey}, std::pair{SMReport::kEnergy, kEnergyKey}}) {
        auto row = SMWidget::initWithType(kWidgetSmallSelect);
        // The tag carries the report type, which widgetValueSelected passes on.
        row->setTag(type);
        row->setMainLabel(platform::localizedString(key));
        section->widgetArray().push_back(row);
    }
    widgetSectionsArray().push_back(section);
    SMWidgetRenderVC::viewDidLoad();
}

void SMReportListVC::widgetValueSelected(SMWidget& widget) {
    // Without a navigation controller, choosing a row does nothing.
    if (auto* navigation = navigationController()) {
        navigation->pushViewController(
            std::make_shared<SMSummaryReportVC>(widget.tag(), widget.mainLabel()));
    }
}
