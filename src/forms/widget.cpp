#include "forms/widget.h"

#include <regex>

namespace {

// Local part of letters and digits joined by single separators, a domain of labels and a
// two-to-six-letter top-level part.
constexpr const char* kEmailExpression =
    "^([0-9a-zA-Z]+[-._+&])*[0-9a-zA-Z]+@([-0-9a-zA-Z]+[.])+[a-zA-Z]{2,6}$";

}  // namespace

std::string SMWidget::cellIdentitifier() const {
    return "cellId " + std::to_string(widgetType_);
}

bool SMWidget::isValid() const {
    if (dataType_ == kDataTypeEmail) {
        static const std::regex expression(kEmailExpression, std::regex::extended);
        return std::regex_match(value_, expression);
    }
    if (!required_) return true;
    return !value_.empty();
}
