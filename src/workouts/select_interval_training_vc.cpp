/*
 * Lists the interval trainings from the workout store, rebuilt on every appearance, and starts a
 * recording with the tapped one through the shared configuration. The table's help is enabled with
 * a localized title and text.
 */
#include "workouts/select_interval_training_vc.h"

#include "data/work_out_dao.h"
#include "platform/environment.h"
#include "workouts/recording_start.h"
#include "workouts/row_context.h"

SMSelectIntervalTrainingVC::SMSelectIntervalTrainingVC(
    std::shared_ptr<SMActivityConfiguration> activityConfig)
    : activityConfig_(std::move(activityConfig)) {
    auto& parms = widgetTableParms();
    parms.title = platform::localizedString(kTitleKey);
    parms.helpEnabled = true;
    parms.helpKey = kHelpKey;
    parms.helpTitle = platform::localizedString(kHelpTitleKey);
    parms.helpText = platform::localizedString(kHelpTextKey);
}

void SMSelectIntervalTrainingVC::buildRows() {
    cleanOutWidgetArrays();
    shownTrainings_ = SMWorkOutDAO().getIntervalTrainingWorkoutsWithError();
    auto section = std::make_shared<SMWidgetSection>();
    section->setSectionHeaderTxt(platform::localizedString(kSectionKey));
    // Tags count up from 1 in list order. The empty-list row uses kNoTrainingsTag (-1), so the two
    // never collide.
    int tag = 1;
    for (const auto& training : shownTrainings_) {
        auto row = SMWidget::initWithType(kWidgetSmallSelect);
        row->setMainLabel(training->label().value_or(""));
        row->setTag(tag++);
        // The row gets only a weak reference; shownTrainings_ keeps the record alive until the
        // next rebuild.
        setRecordOfRow(*row, training);
        section->widgetArray().push_back(row);
    }
    // The placeholder row is untappable and carries no record, so recordOfRow would return none
    // for it anyway.
    if (shownTrainings_.empty()) {
        auto none = SMWidget::initWithType(kWidgetSmallSelect);
        none->setMainLabel(platform::localizedString(kNoTrainingsKey));
        none->setTag(kNoTrainingsTag);
        none->setIsTouchEnabled(false);
        section->widgetArray().push_back(none);
    }
    widgetSectionsArray().push_back(section);
}

void SMSelectIntervalTrainingVC::viewWillAppear() {
    buildRows();
    SMWidgetRenderVC::viewWillAppear();
}

void SMSelectIntervalTrainingVC::widgetValueSelected(SMWidget& widget) {
    // Only rows whose training is still alive start a recording.
    if (auto training = recordOfRow<SMWorkout>(widget))
        openRecordingScreen(*this, *activityConfig_, training);
}
