#pragma once

#include <string>

// One live statistic as the dashboards show it: a label, a value and a unit, and the three
// joined for places that show a single line. Immutable once built.
class SMStatsStrings {
  public:
    SMStatsStrings(int statRef, std::string key, std::string label, std::string value,
                   std::string unit);

    int statRef() const { return statRef_; }
    // Empty for a reference that names no statistic.
    const std::string& key() const { return key_; }
    const std::string& label() const { return label_; }
    const std::string& value() const { return value_; }
    const std::string& unit() const { return unit_; }
    // "label value unit"; empty when the reference names no statistic.
    const std::string& fullString() const { return fullString_; }

  private:
    int statRef_;
    std::string key_;
    std::string label_;
    std::string value_;
    std::string unit_;
    std::string fullString_;
};
