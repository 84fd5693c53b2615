/*
 * Gives empty text for a null type, and the raw label when the label is empty or has no localized
 * wording.
 */
#include "cli/activity_type_text.h"

#include "platform/environment.h"

namespace cli {

std::string activityTypeText(const std::shared_ptr<SMActivityType>& type) {
    if (!type) return {};
    const std::string label = type->label().value_or("");
    const std::string wording = label.empty() ? "" : platform::localizedString(label);
    return wording.empty() ? label : wording;
}

}  // namespace cli
