#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/widget.h"

// One section of a form: its items in order, an optional header and footer (an image, which
// takes precedence, or a text) and the minimum item count: while the section holds exactly that
// many items, none of them offers deletion.
class SMWidgetSection {
  public:
    explicit SMWidgetSection(int widgetSectionType = 0) : widgetSectionType_(widgetSectionType) {}

    int widgetSectionType() const { return widgetSectionType_; }
    std::vector<std::shared_ptr<SMWidget>>& widgetArray() { return widgetArray_; }
    const std::vector<std::shared_ptr<SMWidget>>& widgetArray() const { return widgetArray_; }

    const std::optional<std::string>& sectionHeader() const { return sectionHeader_; }
    void setSectionHeader(std::optional<std::string> image) { sectionHeader_ = std::move(image); }
    const std::optional<std::string>& sectionFooter() const { return sectionFooter_; }
    void setSectionFooter(std::optional<std::string> image) { sectionFooter_ = std::move(image); }
    const std::optional<std::string>& sectionHeaderTxt() const { return sectionHeaderTxt_; }
    void setSectionHeaderTxt(std::optional<std::string> text) {
        sectionHeaderTxt_ = std::move(text);
    }
    const std::optional<std::string>& sectionFooterTxt() const { return sectionFooterTxt_; }
    void setSectionFooterTxt(std::optional<std::string> text) {
        sectionFooterTxt_ = std::move(text);
    }
    int miniumwidgetcount() const { return miniumwidgetcount_; }
    void setMiniumwidgetcount(int count) { miniumwidgetcount_ = count; }

  private:
    int widgetSectionType_;
    std::vector<std::shared_ptr<SMWidget>> widgetArray_;
    std::optional<std::string> sectionHeader_;
    std::optional<std::string> sectionFooter_;
    std::optional<std::string> sectionHeaderTxt_;
    std::optional<std::string> sectionFooterTxt_;
    int miniumwidgetcount_ = 0;
};
