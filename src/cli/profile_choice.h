#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "data/activity_type.h"
#include "data/profile.h"

namespace cli {

// The current profile; on a first start, the profile a user who skips registration gets.
// Nothing, with the reason in `error`, when the store cannot give or keep one.
std::shared_ptr<SMProfile> currentOrNewProfile(std::string& error);

// The profile's activity type named `wanted` (its label or the wording people read, in any
// letter case), or its first type when nothing is wanted. Soft-deleted types are never chosen.
// Tells the user on `err`, listing the types there are, and gives nothing when none matches.
std::shared_ptr<SMActivityType> chooseActivityType(const std::shared_ptr<SMProfile>& profile,
                                                   const std::optional<std::string>& wanted,
                                                   std::ostream& err);

}  // namespace cli
