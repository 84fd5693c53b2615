#pragma once

#include <chrono>

#include "forms/picker_cell_render.h"

// Type 11: one choice of `optionList`; `numericValue` is the row index (its whole part). An index
// outside the list shows no text and pre-selects no valid row.
class SMEditCustomListPickerRender : public SMPickerCellRender {
  public:
    SMEditCustomListPickerRender();
    std::string valueText() const override;
    // The picker column is as wide as the widest entry (its first 40 characters) plus 20.
    double columnWidth() const;

  protected:
    std::vector<SMPickerColumn> columns() const override;
    std::vector<int> selectedRows() const override;
    void applySelection(const std::vector<int>& rows) override;
    nlohmann::json pickerModel() const override;
};

// Type 5: a date; shown as "MMMM dd yyyy" and picked as a day, both in the device's time zone.
// Picking a day keeps the time of day the item's date has on that zone's clock.
class SMEditDatePickerRender : public SMPickerCellRender {
  public:
    SMEditDatePickerRender();
    std::string valueText() const override;
    void dateSelected(platform::Date date);
    void daySelected(std::chrono::year_month_day day);
    bool handleEvent(const std::string& event, const nlohmann::json& action,
                     std::string& error) override;

  protected:
    std::vector<SMPickerColumn> columns() const override { return {}; }
    std::vector<int> selectedRows() const override { return {}; }
    void applySelection(const std::vector<int>&) override {}
    nlohmann::json pickerModel() const override;
};

// Type 6: a distance in kilometres (data type 3) or miles (4): whole units 0–998, hundredths in
// steps of 5 and the unit. A value of 0 takes the current profile's distance unit.
class SMEditDistanceRender : public SMPickerCellRender {
  public:
    SMEditDistanceRender();
    void fillInCell(std::shared_ptr<SMWidget> widget) override;
    std::string valueText() const override;

  protected:
    std::vector<SMPickerColumn> columns() const override;
    std::vector<int> selectedRows() const override;
    void applySelection(const std::vector<int>& rows) override;
};

// Type 7: a duration from hours 0–23, minutes and seconds.
class SMEditTimePickerRender : public SMPickerCellRender {
  public:
    SMEditTimePickerRender();
    std::string valueText() const override;

  protected:
    std::vector<SMPickerColumn> columns() const override;
    std::vector<int> selectedRows() const override;
    void applySelection(const std::vector<int>& rows) override;
};

// Type 9: a body height in centimetres, picked in centimetres (data type 5) or feet and inches (6).
class SMEditHeightPickerRender : public SMPickerCellRender {
  public:
    SMEditHeightPickerRender();
    std::string valueText() const override;

  protected:
    std::vector<SMPickerColumn> columns() const override;
    std::vector<int> selectedRows() const override;
    void applySelection(const std::vector<int>& rows) override;
};

// Type 10: a body weight in kilograms, picked in kilograms and tenths (data type 7), pounds (8) or
// stones and pounds (9).
class SMEditWeightPickerRender : public SMPickerCellRender {
  public:
    SMEditWeightPickerRender();
    std::string valueText() const override;

  protected:
    std::vector<SMPickerColumn> columns() const override;
    std::vector<int> selectedRows() const override;
    void applySelection(const std::vector<int>& rows) override;
};
