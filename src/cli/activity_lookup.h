#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "cli/arguments.h"
#include "data/activity.h"

namespace cli {

// The stored activity named by the command's one positional word (its uuid). Tells the user on
// `err` and gives nothing when the word is missing or names no activity, or when the store
// cannot be read.
std::shared_ptr<SMActivity> activityNamedBy(const Arguments& arguments, std::ostream& err);

}  // namespace cli
