/*
 * Fills a splits table with two sections before the base renderer draws it. The first section
 * shows the activity's label and total duration. The second has one row per stored split in the
 * current distance unit, tagged in order. When no split matches, a placeholder row is added and
 * the table's help and scroll lock are turned on.
 */
#include "history/view_splits_vc.h"

#include <cstdio>

#include "data/activity_dao.h"
#include "data/unit.h"
#include "platform/environment.h"

namespace {

// The row is read-only: touch is off and the accessory is hidden.
std::shared_ptr<SMWidget> plainRow(std::string label, std::string value) {
    auto row = SMWidget::initWithType(kWidgetSmallSelect);
    row->setMainLabel(std::move(label));
    row->setValue(std::move(value));
    row->setIsTouchEnabled(false);
    row->setDisableAccessory(true);
    return row;
}

}  // namespace

SMViewSplitsVC::SMViewSplitsVC(std::shared_ptr<SMActivity> selectedActivity)
    : selectedActivity_(std::move(selectedActivity)) {
    // The title is set at construction, before the base `viewDidLoad` renders the table.
    widgetTableParms().title = platform::localizedString(kTitleKey);
}

void SMViewSplitsVC::viewDidLoad() {
    auto total = std::make_shared<SMWidgetSection>(0);
    // An activity without a label gets an empty header.
    total->setSectionHeaderTxt(selectedActivity_->label().value_or(""));
    total->widgetArray().push_back(
        plainRow(platform::localizedString(kDurationKey),
                 SMUnit::formatNSTimeIntervalAsNSString(selectedActivity_->duration())));
    widgetSectionsArray().push_back(total);

    auto splits = std::make_shared<SMWidgetSection>(1);
    splits->setSectionHeaderTxt(platform::localizedString(kSplitsHeaderKey));
    const int unit = SMUnit::getCurrentDistanceUnit();
    int tag = 0;
    for (const auto& split :
         SMActivityDAO().getOrderedSMSplitsWithActivity(selectedActivity_, true)) {
        // Splits stored in the other unit are skipped, so a kilometre screen never lists mile
        // splits.
        if (split->distanceUnit() != unit) continue;
        char label[64];
        // For example, a distance of 1 gives "1.00 km" or "1.00 Mile"; 64 bytes leaves room for
        // large values.
        std::snprintf(label, sizeof label, unit == 1 ? "%.2f km" : "%.2f Mile",
                      static_cast<double>(split->distance()));
        auto row = plainRow(
            label, SMUnit::formatNSTimeIntervalAsNSString(static_cast<double>(split->duration())));
        row->setSectiontag(1);
        // Tags count only the rows actually shown (0, 1, 2 …), so `tag` still 0 afterwards means
        // no split matched.
        row->setTag(tag++);
        splits->widgetArray().push_back(row);
    }
    if (tag == 0) {
        splits->widgetArray().push_back(plainRow(platform::localizedString(kNoSplitsKey), ""));
        auto& parms = widgetTableParms();
        parms.helpEnabled = true;
        parms.helpKey = kHelpKey;
        parms.helpText = platform::localizedString(kHelpTextKey);
        parms.helpTitle = platform::localizedString(kHelpTitleKey);
        parms.lockScroll = true;
    }
    widgetSectionsArray().push_back(splits);
    // The base call comes last so its render sees both sections and any help settings.
    SMWidgetRenderVC::viewDidLoad();
}
