/*
 * Builds the details screen of one activity as a form: a name field, a summary of its figures,
 * rows that open further screens and the sections of a sharing helper. Shared defaults keys
 * coordinate it with other screens: the constructor reads whether it was reached from the home
 * screen, viewDidLoad clears the data-loaded key so the first viewDidAppear builds the sections,
 * and selecting a row sets it so that returning from a pushed screen does not rebuild them. The
 * sharing helper sees every value change and selection first, and anything it handles goes no
 * further.
 */
#include "history/activity_details_view.h"

#include <cmath>
#include <cstdio>

#include "data/activity_dao.h"
#include "data/activity_type.h"
#include "data/unit.h"
#include "data/workout.h"
#include "history/activity_samples.h"
#include "history/activity_texts.h"
#include "history/photos_vc.h"
#include "history/speed_elevation_graphs_vc.h"
#include "history/view_splits_vc.h"
#include "maps/map_kit_vc.h"
#include "platform/date_format.h"
#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"

namespace {

constexpr double kFeetPerMetre = 3.2808399;
constexpr const char* kUtc = "UTC";

// snprintf truncates text longer than the 64-byte buffer and always terminates it.
std::string printed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string deviceLocale() {
    const auto& locale = platform::env().locale;
    // An empty locale setting falls back to en_US.
    return locale.empty() ? "en_US" : locale;
}

// A manual activity keeps the entered wall-clock time as UTC: its times of day are read there.
std::string manualTimeOfDay(platform::Date date, bool withSuffix) {
    // A fixed en_US format keeps the text the same whatever the device language.
    const auto text = platform::date_format::format(date, "HH:mm:ss", "en_US", kUtc);
    if (!withSuffix) return text;
    // The hour is read separately in 24-hour form to pick the suffix: 9 gives " AM", 15 gives "
    // PM".
    const int hour = std::stoi(platform::date_format::format(date, "H", "en_US", kUtc));
    return text + (hour < 13 ? " AM" : " PM");
}

std::string recordedTimeOfDay(platform::Date date) {
    // Device locale and no explicit zone, unlike the manual times, which are read in UTC.
    return platform::date_format::format(date, "hh:mm:ss a", deviceLocale());
}

}  // namespace

SMActivityDetailsView::SMActivityDetailsView(std::shared_ptr<SMActivity> selectedActivity)
    : selectedActivity_(std::move(selectedActivity)), sharing_(*this, selectedActivity_) {
    auto& defaults = *platform::env().defaults;
    // Not coming from the home screen is taken to mean the activity was just recorded and saved.
    justSaved_ = !defaults.boolForKey(kComeFromHomeScreenKey);
    if (justSaved_) {
        defaults.setBool(kAlreadyLaunchActivityDetailKey, true);
        defaults.setBool(kNeedToGoInHomeScreenKey, true);
        defaults.synchronize();
        // The recording under this screen is over: the way on is Home, not back into it.
        setHidesBackButton(true);
        auto& parms = widgetTableParms();
        parms.rightButtonEnabled = true;
        // The Home button exists only in this case, and rightButtonPressed checks the key again
        // before acting.
        parms.rightButtonTxt = kHomeButtonTitle;
    }
}

void SMActivityDetailsView::viewDidLoad() {
    // The title is set before the base viewDidLoad, which applies parms.title.
    widgetTableParms().title = selectedActivity_->label().value_or("");
    auto& defaults = *platform::env().defaults;
    // Clearing the key makes the first viewDidAppear build the sections.
    defaults.removeObject(kDataLoadedKey);
    defaults.synchronize();
    SMWidgetRenderVC::viewDidLoad();
}

void SMActivityDetailsView::viewDidAppear() {
    auto& defaults = *platform::env().defaults;
    defaults.removeObject(kComeForNewLoginKey);
    // Sections are built only while the key is unset, and cleanOutWidgetArrays comes first so a
    // rebuild does not append duplicates.
    if (!defaults.boolForKey(kDataLoadedKey)) {
        cleanOutWidgetArrays();
        addNameLabel();
        // Manual activities get manual times in the summary and no properties section.
        if (selectedActivity_->manual()) {
            addActivityDetailsForComeFromhomeScreen();
        } else {
            addActivityDetails();
            addActivityProperties();
        }
        sharing_.addSections();
        reloadData();
        defaults.setBool(kDataLoadedKey, true);
    }
    defaults.removeObject(kAlreadyLaunchActivityDetailKey);
    defaults.synchronize();
    sharing_.screenDidAppear(justSaved_);
}

std::shared_ptr<SMWidgetSection> SMActivityDetailsView::addSection(int tag,
                                                                   const std::string& header) {
    auto section = std::make_shared<SMWidgetSection>(tag);
    section->setSectionHeaderTxt(header);
    widgetSectionsArray().push_back(section);
    return section;
}

void SMActivityDetailsView::addNameLabel() {
    auto name = SMWidget::initWithType(kWidgetEditText);
    name->setDataType(kDataTypeText);
    name->setMainLabel(platform::localizedString(kNameLabelKey));
    name->setPlaceHolder(platform::localizedString(kNamePlaceholderKey));
    name->setValue(selectedActivity_->label().value_or(""));
    // Edited in place, while the rest of the screen stays as it is.
    name->setCanEditValue(true);
    name->setIsTableInEditingMode(true);
    name->setSectiontag(kSectionName);
    addSection(kSectionName, platform::localizedString(kNameHeaderKey))
        ->widgetArray()
        .push_back(name);
}

void SMActivityDetailsView::addActivityDetails() {
    // A missing start time falls back to a default Date; the end shown is start plus duration.
    const auto start = selectedActivity_->startTime().value_or(platform::Date());
    addSummary(recordedTimeOfDay(start),
               recordedTimeOfDay(start.dateByAddingTimeInterval(selectedActivity_->duration())));
}

void SMActivityDetailsView::addActivityDetailsForComeFromhomeScreen() {
    const auto start = selectedActivity_->startTime().value_or(platform::Date());
    const auto end = selectedActivity_->endTime();
    addSummary(
        manualTimeOfDay(start, true),
        end ? manualTimeOfDay(*end, false)
            : manualTimeOfDay(start.dateByAddingTimeInterval(selectedActivity_->duration()), true));
}

void SMActivityDetailsView::addSummary(const std::string& startText, const std::string& endText) {
    const auto& activity = *selectedActivity_;
    const int unit = SMUnit::getCurrentDistanceUnit();
    // A unit of 1 is read as kilometres; any other value shows miles.
    const bool kilometres = unit == 1;
    const auto type = activity.activityType();
    auto section = addSection(kSectionSummary, platform::localizedString(kActivityTypeKey) + " " +
                                                   (type ? type->label().value_or("") : ""));
    auto row = [&section](int tag, const char* leftKey, std::string leftValue, const char* rightKey,
                          std::string rightValue) {
        auto item = SMWidget::initWithType(kWidgetLargeSelectTwoColumns);
        item->setTag(tag);
        item->setSectiontag(kSectionSummary);
        item->setMainLabel(platform::localizedString(leftKey));
        item->setSubLabel(std::move(leftValue));
        item->setMainLabel_2(platform::localizedString(rightKey));
        item->setSubLabel_2(std::move(rightValue));
        item->setDisableAccessory(true);
        section->widgetArray().push_back(item);
    };

    const double distance = kilometres ? activity.kmDistance()
                                       : activity.kmDistance() / activity_texts::kKilometresPerMile;
    const double speedDistance = activity_texts::distanceInUnit(activity.kmDistance(), unit);
    // No distance or no time gives no speed and no pace rather than an endless one.
    double speed = speedDistance / activity.duration() * 3600;
    if (!std::isfinite(speed)) speed = 0;
    const double pace = speed > 0 ? std::round(3600 / speed) : 0;

    row(1, kTotalDistanceKey, printed(kilometres ? "%.2f km" : "%.2f mi", distance), kDurationKey,
        SMUnit::formatNSTimeIntervalAsNSString(activity.duration()));
    row(2, kStartTimeKey, startText, kEndTimeKey, endText);
    row(3, kAvgPaceKey,
        SMUnit::formatNSTimeIntervalAsNSString(pace) + (kilometres ? " min/km" : " min/mi"),
        kBurnedKey, printed("%.1f cal", activity.burned()));
    const auto workout = activity.workout();
    const std::string workoutText = workout ? workout->label().value_or("") : kNoWorkoutText;
    // A step count replaces the climb figure; the climb is shown in feet when the altitude unit is
    // 1, so 100 m becomes 328.08 ft.
    if (activity.steps() > 0) {
        row(4, kStepsKey, std::to_string(activity.steps()), kWorkoutKey, workoutText);
    } else {
        const bool feet = SMUnit::getCurrentAltitudeUnit() == 1;
        row(4, kClimbedKey,
            feet ? printed("%.2f ft", activity.metersClimbed() * kFeetPerMetre)
                 : printed("%.2f m", activity.metersClimbed()),
            kWorkoutKey, workoutText);
    }
    const auto start = activity.startTime().value_or(platform::Date());
    row(4, kAvgSpeedKey, printed(kilometres ? "%.2f kmph" : "%.2f mph", speed), kDateKey,
        platform::date_format::longDate(start, deviceLocale(), activity.manual() ? kUtc : ""));
}

void SMActivityDetailsView::addActivityProperties() {
    auto section = addSection(kSectionProperties, platform::localizedString(kPropertiesHeaderKey));
    auto row = [&section](int tag, const char* key) {
        auto item = SMWidget::initWithType(kWidgetSmallSelect);
        item->setTag(tag);
        item->setSectiontag(kSectionProperties);
        item->setMainLabel(platform::localizedString(key));
        section->widgetArray().push_back(item);
    };
    // Samples decide the map and graph rows; the map is also left out when steps were counted.
    const bool samples = hasSamples(selectedActivity_);
    if (samples && selectedActivity_->steps() == 0) row(kRouteMap, kRouteMapKey);
    row(kSplits, kSplitsKey);
    if (!SMActivityDAO().getPhotosForActivity(selectedActivity_).empty())
        row(kAllPhotos, kAllPhotosKey);
    if (samples) row(kPaceGraph, kPaceGraphKey);
}

void SMActivityDetailsView::widgetValueChanged(SMWidget& widget) {
    // The sharing helper gets the first look; true means it took the change.
    if (sharing_.widgetValueChanged(widget)) return;
    if (widget.sectiontag() != kSectionName) return;
    const auto name = activity_texts::trimmedName(widget.value());
    // A name that trims to nothing is ignored, leaving the stored label and the title as they are.
    if (name.empty()) return;
    SMActivityDAO().addLabel(name, selectedActivity_);
    setTitle(name);
}

void SMActivityDetailsView::push(std::shared_ptr<platform::ui::ViewController> screen) {
    // Without a navigation controller nothing is pushed.
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::move(screen));
}

void SMActivityDetailsView::widgetValueSelected(SMWidget& widget) {
    auto& defaults = *platform::env().defaults;
    // Set before anything else so that returning from a screen opened here does not rebuild the
    // sections.
    defaults.setBool(kDataLoadedKey, true);
    defaults.synchronize();
    if (sharing_.widgetValueSelected(widget)) return;
    if (widget.sectiontag() != kSectionProperties) return;
    switch (widget.tag()) {
        case kRouteMap:
            push(SMMapKitVC::initVCWithActivity(selectedActivity_));
            return;
        case kSplits:
            push(std::make_shared<SMViewSplitsVC>(selectedActivity_));
            return;
        case kAllPhotos:
            push(std::make_shared<SMPhotosVC>(
                SMActivityDAO().getPhotosForActivity(selectedActivity_)));
            return;
        case kPaceGraph:
            push(std::make_shared<SMSpeedElevationGraphsVC>(selectedActivity_));
            return;
        default:
            return;
    }
}

void SMActivityDetailsView::rightButtonPressed() {
    // When reached from the home screen the button does nothing; otherwise the navigation stack
    // goes back to its root.
    if (platform::env().defaults->boolForKey(kComeFromHomeScreenKey)) return;
    if (auto* navigation = navigationController()) navigation->popToRootViewControllerAnimated();
}
