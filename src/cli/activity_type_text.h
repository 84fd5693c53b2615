#pragma once

#include <memory>
#include <string>

#include "data/activity_type.h"

namespace cli {

// What people read for an activity type: the wording of a seeded type's label key, else the
// label the user gave it.
std::string activityTypeText(const std::shared_ptr<SMActivityType>& type);

}  // namespace cli
