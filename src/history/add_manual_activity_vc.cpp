/*
 * Builds and saves the hand-entry form for an activity. `viewDidLoad` lays out a name section and
 * a properties section whose rows are tagged by `Row`, so that `item` can read them back by
 * position. The type picker's labels are collected alongside `types_` in the same order, so a
 * picked index selects the matching type. On save, `rightButtonPressed` checks the name and type,
 * converts the entered day, time and distance, stores the activity through the DAO and pops the
 * screen.
 */
#include "history/add_manual_activity_vc.h"

#include <algorithm>
#include <chrono>

#include "data/activity_dao.h"
#include "data/unit.h"
#include "forms/ui_alerts.h"
#include "history/activity_texts.h"
#include "platform/date_format.h"
#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"

namespace {

// Every property row is placed in section 1 and is editable; its tag is the `Row` value that
// `item` indexes by.
std::shared_ptr<SMWidget> propertyRow(int type, int tag, const char* labelKey) {
    auto row = SMWidget::initWithType(type);
    row->setSectiontag(1);
    row->setTag(tag);
    row->setMainLabel(platform::localizedString(labelKey));
    row->setCanEditValue(true);
    return row;
}

// 00:00 UTC of the calendar day `date` falls on in the device's time zone.
platform::Date utcMidnightOfDeviceDay(platform::Date date) {
    // Formatting the day as text and parsing it back keeps only the device-local calendar date;
    // when parsing fails, the date is returned unchanged with its time of day.
    const auto day = platform::date_format::parseDay(platform::date_format::dayText(date));
    if (!day) return date;
    // `sys_days` counts whole days from the epoch in UTC, so the resulting seconds are 00:00 UTC
    // of that calendar date.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::sys_days(*day).time_since_epoch());
    return platform::Date(static_cast<double>(seconds.count()));
}

}  // namespace

SMAddManualActivityVC::SMAddManualActivityVC() {
    auto& parms = widgetTableParms();
    parms.title = platform::localizedString(kTitleKey);
    parms.rightButtonEnabled = true;
    parms.rightButtonTxt = platform::localizedString(kSaveButtonKey);
}

// `at` throws `std::out_of_range` for a section or row that was not built, rather than reading
// past the arrays.
std::shared_ptr<SMWidget> SMAddManualActivityVC::item(int section, int row) {
    return widgetSectionsArray().at(section)->widgetArray().at(row);
}

void SMAddManualActivityVC::viewDidLoad() {
    auto name = SMWidget::initWithType(kWidgetEditText);
    name->setDataType(kDataTypeText);
    name->setMainLabel(platform::localizedString(kNameLabelKey));
    name->setPlaceHolder(platform::localizedString(kNamePlaceholderKey));
    name->setCanEditValue(true);
    auto nameSection = std::make_shared<SMWidgetSection>(0);
    nameSection->setSectionHeaderTxt(platform::localizedString(kNameHeaderKey));
    nameSection->widgetArray().push_back(name);

    // Deleted types are skipped, but the types kept and their labels are appended together. Picker
    // index n therefore maps to `types_[n]`.
    SMActivityDAO dao;
    std::vector<std::string> labels;
    for (const auto& type : dao.getActivityTypesListWithProfile(dao.getCurrentProfile())) {
        if (type->deleted()) continue;
        types_.push_back(type);
        labels.push_back(type->label().value_or(""));
    }
    auto type = propertyRow(kWidgetCustomListPicker, kType, kActivityTypeKey);
    type->setOptionList(std::move(labels));
    auto date = propertyRow(kWidgetDatePicker, kDate, kDateKey);
    date->setDate(platform::env().clock->now());
    auto start = propertyRow(kWidgetTimePicker, kStartTime, kStartTimeKey);
    auto duration = propertyRow(kWidgetTimePicker, kDuration, kDurationKey);
    auto distance = propertyRow(kWidgetDistance, kDistance, kDistanceKey);
    // The distance row takes the profile's current unit; saving converts miles back to kilometres
    // by checking this data type.
    distance->setDataType(SMUnit::getCurrentDistanceUnit() == 1 ? kDataTypeKilometres
                                                                : kDataTypeMiles);
    auto properties = std::make_shared<SMWidgetSection>(1);
    properties->setSectionHeaderTxt(platform::localizedString(kPropertiesHeaderKey));
    properties->widgetArray() = {type, date, start, duration, distance};

    widgetSectionsArray() = {nameSection, properties};
    SMWidgetRenderVC::viewDidLoad();
    // Editing mode is switched on only after the base class has loaded the sections, so that every
    // row starts editable.
    setEditing(true);
}

void SMAddManualActivityVC::rightButtonPressed() {
    const auto name = activity_texts::trimmedName(item(0, 0)->value());
    // A negative or unset picker value is clamped to index 0. An index at or past the end, for
    // example when no types exist, leads to the alert.
    const auto typeIndex = static_cast<std::size_t>(std::max(0.0, item(1, kType)->numericValue()));
    if (name.empty() || typeIndex >= types_.size()) {
        // The empty-name message wins when both checks fail; the no-type message is shown only
        // when a name was given.
        SMUIAlerts::showAlertWithTitle(
            platform::localizedString(kAlertTitleKey),
            platform::localizedString(name.empty() ? kAlertMessageKey : kNoTypeMessageKey),
            kAlertButton);
        return;
    }
    // Without a picked day, today is used. A start of 07:30 adds 27000 s to that day's 00:00 UTC.
    const auto day = item(1, kDate)->date().value_or(platform::env().clock->now());
    const auto startTime =
        utcMidnightOfDeviceDay(day).dateByAddingTimeInterval(item(1, kStartTime)->timeInterval());
    const auto duration = static_cast<float>(item(1, kDuration)->timeInterval());
    const auto& distance = item(1, kDistance);
    // A miles entry of 3.1 becomes 3.1 × 1.60934424 ≈ 4.99 km.
    const double kilometres = distance->dataType() == kDataTypeKilometres
                                  ? distance->numericValue()
                                  : distance->numericValue() * activity_texts::kKilometresPerMile;
    SMActivityDAO().createManualActivityWithLabel(name, types_[typeIndex], duration, startTime,
                                                  kilometres);
    // When the screen has no navigation controller, the activity is still stored but the screen
    // stays open.
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated();
}
