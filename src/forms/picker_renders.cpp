/*
 * Each picker cell kind translates between its item's stored value and the picker's rows.
 * columns() gives the row titles, selectedRows() turns the value into one row per column when the
 * picker opens, applySelection() turns the settled rows back into the value, and valueText()
 * formats the value for the cell. Height is always stored in centimetres and weight in kilograms;
 * the data type only decides how the value is split into columns. Most row indexes pass through
 * clampRow, so negative or oversized values land on the first or last row. The date kind has no
 * columns and takes its value from pickerDate events.
 */
#include "forms/picker_renders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/unit.h"
#include "platform/date_format.h"
#include "platform/environment.h"
#include "platform/ui/json_fields.h"

namespace {

// Weights are stored in kilograms and converted to pounds only for display and for choosing rows,
// then divided back when a pound row is picked.
constexpr double kPoundsPerKilogram = 2.20462262;
// Used in both directions for height: centimetres times this factor give inches, and picked inches
// divided by it give centimetres again.
constexpr double kInchesPerCentimetre = 0.39;

// Formats into a 64-byte buffer, so longer output is cut short but still terminated; the pattern
// must match the argument types, for example %li with a long.
std::string format(const char* pattern, auto... values) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return buffer;
}

// The titles run from first to last inclusive, so numbers(0, 23) gives the 24 titles "0" to "23".
std::vector<std::string> numbers(int first, int last, const char* pattern = "%i") {
    std::vector<std::string> titles;
    for (int i = first; i <= last; ++i) titles.push_back(format(pattern, i));
    return titles;
}

// `rows` must be at least 1. The clamp is done in long so that rounded values cannot overflow int
// before they are limited; for example clampRow(30, 24) gives 23.
int clampRow(long value, int rows) {
    return static_cast<int>(std::clamp<long>(value, 0, rows - 1));
}

}  // namespace

// --- list ---------------------------------------------------------------------------------

SMEditCustomListPickerRender::SMEditCustomListPickerRender()
    : SMPickerCellRender("listPicker", "cellId 11") {}

std::string SMEditCustomListPickerRender::valueText() const {
    const auto& item = *currentWidget();
    // The whole part of the value is the option index.
    const double index = std::floor(item.numericValue());
    // The negated comparison also rejects NaN; an index at or past the end of the list shows no
    // text.
    if (!(index >= 0) || index >= static_cast<double>(item.optionList().size())) return "";
    return item.optionList()[static_cast<std::size_t>(index)];
}

double SMEditCustomListPickerRender::columnWidth() const {
    // Measured in the bold system font of 20 points; about 11 points per character.
    std::size_t widest = 0;
    // Only the first 40 characters of an entry count towards the width.
    for (const auto& entry : currentWidget()->optionList())
        widest = std::max(widest, std::min<std::size_t>(entry.size(), 40));
    // For example, a widest entry of 8 characters gives 8 * 11 + 20 = 108 points.
    return static_cast<double>(widest) * 11.0 + 20;
}

std::vector<SMPickerColumn> SMEditCustomListPickerRender::columns() const {
    return {{currentWidget()->optionList(), ""}};
}

std::vector<int> SMEditCustomListPickerRender::selectedRows() const {
    const double index = std::floor(currentWidget()->numericValue());
    // A non-finite value becomes -1, which matches no row; the clamp keeps the cast to int in
    // range.
    return {std::isfinite(index) ? static_cast<int>(std::clamp(index, -1.0, 1e6)) : -1};
}

void SMEditCustomListPickerRender::applySelection(const std::vector<int>& rows) {
    // The picked row index itself becomes the value.
    currentWidget()->setNumericValue(rows[0]);
}

nlohmann::json SMEditCustomListPickerRender::pickerModel() const {
    // Keeps the base model of columns and selected rows and adds the measured column width.
    auto model = SMPickerCellRender::pickerModel();
    model["columnWidth"] = columnWidth();
    return model;
}

// --- date ---------------------------------------------------------------------------------

SMEditDatePickerRender::SMEditDatePickerRender() : SMPickerCellRender("datePicker", "cellId 5") {}

std::string SMEditDatePickerRender::valueText() const {
    const auto& date = currentWidget()->date();
    // An item with no date shows empty text.
    return date ? platform::date_format::format(*date, "MMMM dd yyyy") : "";
}

void SMEditDatePickerRender::dateSelected(platform::Date date) {
    // The picker is marked as settled before the value is compared, so picking the same date again
    // still clears the moving state; an identical date then returns without reporting a change.
    setIsScrollingStopped(true);
    if (currentWidget()->date() == date) return;
    currentWidget()->setDate(date);
    valueChangedByPicker();
}

void SMEditDatePickerRender::daySelected(std::chrono::year_month_day day) {
    // With no date yet the picker showed today, at the time it is now.
    const auto current = currentWidget()->date().value_or(platform::env().clock->now());
    dateSelected(platform::date_format::onDay(current, day));
}

bool SMEditDatePickerRender::handleEvent(const std::string& event, const nlohmann::json& action,
                                         std::string& error) {
    // Any other event is left to the shared picker handling.
    if (event != "pickerDate") return SMPickerCellRender::handleEvent(event, action, error);
    // A "day" field takes precedence: if it is not a string or does not parse, the event fails
    // even when a "date" field is also present.
    if (const auto day = action.find("day"); day != action.end()) {
        const auto parsed = day->is_string()
                                ? platform::date_format::parseDay(day->get<std::string>())
                                : std::nullopt;
        if (!parsed) {
            error = "a pickerDate day must be a calendar day written YYYY-MM-DD";
            return false;
        }
        daySelected(*parsed);
        return true;
    }
    // Without a day, the date is read as seconds since 1970.
    const auto date = platform::ui::finiteNumberField(action, "date");
    if (!date) {
        error = "a pickerDate event needs a day (YYYY-MM-DD) or a date in seconds since 1970";
        return false;
    }
    dateSelected(platform::Date(*date));
    return true;
}

nlohmann::json SMEditDatePickerRender::pickerModel() const {
    const auto& date = currentWidget()->date();
    // The keys are present even without a date, holding null, so the browser always gets the same
    // shape.
    if (!date) return {{"mode", "date"}, {"date", nullptr}, {"day", nullptr}};
    return {{"mode", "date"},
            {"date", date->timeIntervalSince1970()},
            {"day", platform::date_format::dayText(*date)}};
}

// --- distance -----------------------------------------------------------------------------

SMEditDistanceRender::SMEditDistanceRender() : SMPickerCellRender("distancePicker", "cellId 6") {}

void SMEditDistanceRender::fillInCell(std::shared_ptr<SMWidget> widget) {
    // The base call runs first so that currentWidget() already returns the new item.
    SMPickerCellRender::fillInCell(std::move(widget));
    auto& item = *currentWidget();
    // Only an exact 0 resets the unit; a unit code of 0 picks miles and any other code picks
    // kilometres.
    if (item.numericValue() == 0) {
        item.setDataType(SMUnit::getCurrentDistanceUnit() == 0 ? kDataTypeMiles
                                                               : kDataTypeKilometres);
    }
}

std::string SMEditDistanceRender::valueText() const {
    const auto& item = *currentWidget();
    // The value is shown with two decimals; any data type other than miles is labelled km.
    return format("%.02f %s", item.numericValue(), item.dataType() == kDataTypeMiles ? "mi" : "km");
}

std::vector<SMPickerColumn> SMEditDistanceRender::columns() const {
    std::vector<std::string> hundredths;
    // These are 20 titles, "00", "05" and so on up to "95".
    for (int step = 0; step < 20; ++step) hundredths.push_back(format("%02d", step * 5));
    return {{numbers(0, 998), ""}, {hundredths, ""}, {{"km", "mi"}, ""}};
}

std::vector<int> SMEditDistanceRender::selectedRows() const {
    const auto& item = *currentWidget();
    const double value = std::max(0.0, item.numericValue());
    const double whole = std::floor(value);
    // For example, 12.37 gives whole 12 and 0.37 * 100 / 5 = 7.4, which rounds to step 7 (".35").
    const long steps = std::lround((value - whole) * 100 / 5);
    // A fraction of .975 or more rounds to step 20, which clamps to row 19 (".95"). The unit row
    // is 0 for km and 1 for mi, matching the third column.
    return {clampRow(static_cast<long>(whole), 999), clampRow(steps, 20),
            item.dataType() == kDataTypeMiles ? 1 : 0};
}

void SMEditDistanceRender::applySelection(const std::vector<int>& rows) {
    auto& item = *currentWidget();
    // For example, rows {12, 7, 1} give 12 + 35 / 100 = 12.35 in miles; rounding to hundredths
    // drops floating-point noise from the division.
    item.setNumericValue(std::round((rows[0] + rows[1] * 5 / 100.0) * 100) / 100);
    item.setDataType(rows[2] == 1 ? kDataTypeMiles : kDataTypeKilometres);
}

// --- duration -----------------------------------------------------------------------------

SMEditTimePickerRender::SMEditTimePickerRender() : SMPickerCellRender("timePicker", "cellId 7") {}

std::string SMEditTimePickerRender::valueText() const {
    return SMUnit::formatNSTimeIntervalAsNSString(currentWidget()->timeInterval());
}

std::vector<SMPickerColumn> SMEditTimePickerRender::columns() const {
    return {{numbers(0, 23), "Hrs"}, {numbers(0, 59), "Min"}, {numbers(0, 59), "Sec"}};
}

std::vector<int> SMEditTimePickerRender::selectedRows() const {
    const double interval = currentWidget()->timeInterval();
    // A non-finite interval becomes 0; the limits keep lround within range.
    const long total =
        std::isfinite(interval) ? std::lround(std::max(0.0, std::min(interval, 1e9))) : 0;
    // For example, 3725 seconds gives rows 1, 2 and 5. A duration of 24 hours or more clamps to
    // hour row 23.
    return {clampRow(total / 3600, 24), clampRow(total / 60 % 60, 60), clampRow(total % 60, 60)};
}

void SMEditTimePickerRender::applySelection(const std::vector<int>& rows) {
    // Adds the rows back into seconds.
    currentWidget()->setTimeInterval(rows[0] * 3600.0 + rows[1] * 60.0 + rows[2]);
}

// --- height -------------------------------------------------------------------------------

SMEditHeightPickerRender::SMEditHeightPickerRender()
    : SMPickerCellRender("heightPicker", "cellId 9") {}

std::string SMEditHeightPickerRender::valueText() const {
    const auto& item = *currentWidget();
    if (item.dataType() == kDataTypeFeetInches) {
        // For example, 180 cm * 0.39 = 70.2, which rounds to 70 inches and is shown as 5'10''.
        const long inches = std::lround(item.numericValue() * kInchesPerCentimetre);
        return format("%li'%li''", inches / 12, inches % 12);
    }
    return format("%li cm", std::lround(item.numericValue()));
}

std::vector<SMPickerColumn> SMEditHeightPickerRender::columns() const {
    // The columns follow the data type, so selectedRows and applySelection must use the same
    // check.
    if (currentWidget()->dataType() == kDataTypeFeetInches)
        return {{numbers(1, 8), "Feet"}, {numbers(0, 11), "Inch"}};
    return {{numbers(0, 274), "cm"}};
}

std::vector<int> SMEditHeightPickerRender::selectedRows() const {
    const auto& item = *currentWidget();
    if (item.dataType() == kDataTypeFeetInches) {
        const long inches = std::lround(std::max(0.0, item.numericValue()) * kInchesPerCentimetre);
        // The feet column starts at 1, so the row is feet - 1; a height under one foot clamps to
        // row 0, which is 1 foot.
        return {clampRow(inches / 12 - 1, 8), clampRow(inches % 12, 12)};
    }
    return {clampRow(std::lround(item.numericValue()), 275)};
}

void SMEditHeightPickerRender::applySelection(const std::vector<int>& rows) {
    auto& item = *currentWidget();
    if (item.dataType() == kDataTypeFeetInches) {
        // For example, rows {4, 10} mean 5 feet 10 inches = 70 inches, and 70 / 0.39 is about
        // 179.5 cm.
        item.setNumericValue(((rows[0] + 1) * 12 + rows[1]) / kInchesPerCentimetre);
    } else {
        // The centimetre column starts at 0, so the row index equals the centimetres.
        item.setNumericValue(rows[0]);
    }
}

// --- weight -------------------------------------------------------------------------------

SMEditWeightPickerRender::SMEditWeightPickerRender()
    : SMPickerCellRender("weightPicker", "cellId 10") {}

std::string SMEditWeightPickerRender::valueText() const {
    const auto& item = *currentWidget();
    // A negative weight is shown as 0.
    const double kilograms = std::max(0.0, item.numericValue());
    switch (item.dataType()) {
        case kDataTypePounds:
            return format("%li lbs", std::lround(kilograms * kPoundsPerKilogram));
        case kDataTypeStonesPounds: {
            const long pounds = std::lround(kilograms * kPoundsPerKilogram);
            // For example, 70 kg is about 154.3 lb, which rounds to 154 and is shown as 11 st 0.
            return format("%li st %li", pounds / 14, pounds % 14);
        }
        default: {
            // Rounding to tenths before splitting keeps a value such as 69.96 from showing a
            // tenths digit of 10; it shows as 70.0.
            const long tenths = std::lround(kilograms * 10);
            return format("%li.%li kg", tenths / 10, tenths % 10);
        }
    }
}

std::vector<SMPickerColumn> SMEditWeightPickerRender::columns() const {
    switch (currentWidget()->dataType()) {
        case kDataTypePounds:
            return {{numbers(0, 498), "lbs"}};
        case kDataTypeStonesPounds:
            return {{numbers(0, 34), "st"}, {numbers(0, 13), "lbs"}};
        default:
            // Whole kilograms and tenths, with "." as the label between them; this default also
            // covers any data type other than the pound ones.
            return {{numbers(0, 223), "."}, {numbers(0, 9), "kgs"}};
    }
}

std::vector<int> SMEditWeightPickerRender::selectedRows() const {
    const auto& item = *currentWidget();
    const double kilograms = std::max(0.0, item.numericValue());
    // The rounded pounds are shared by both pound layouts.
    const long pounds = std::lround(kilograms * kPoundsPerKilogram);
    switch (item.dataType()) {
        case kDataTypePounds:
            return {clampRow(pounds, 499)};
        case kDataTypeStonesPounds:
            return {clampRow(pounds / 14, 35), clampRow(pounds % 14, 14)};
        default: {
            const long tenths = std::lround(kilograms * 10);
            // Kilograms above 223 clamp to the last row.
            return {clampRow(tenths / 10, 224), clampRow(tenths % 10, 10)};
        }
    }
}

void SMEditWeightPickerRender::applySelection(const std::vector<int>& rows) {
    auto& item = *currentWidget();
    switch (item.dataType()) {
        case kDataTypePounds:
            item.setNumericValue(rows[0] / kPoundsPerKilogram);
            break;
        case kDataTypeStonesPounds:
            // For example, rows {11, 0} give 154 lb, which is about 69.85 kg.
            item.setNumericValue((rows[1] + rows[0] * 14) / kPoundsPerKilogram);
            break;
        default:
            item.setNumericValue(rows[0] + rows[1] / 10.0);
            break;
    }
}
