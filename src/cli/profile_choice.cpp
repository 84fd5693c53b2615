/*
 * Finds or creates the profile the commands work on and picks one of its activity types by name.
 * currentOrNewProfile creates a profile only when reading the current one fails without an error
 * text. chooseActivityType filters out deleted types and matches names in any letter case.
 */
#include "cli/profile_choice.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <vector>

#include "cli/activity_type_text.h"
#include "data/activity_dao.h"
#include "data/profile_dao.h"
#include "data/sm_defaults.h"
#include "platform/ascii_case.h"
#include "platform/environment.h"

namespace cli {

namespace {

constexpr const char* kSkippedRegistrationLabelKey = "signup.default.label";

}  // namespace

std::shared_ptr<SMProfile> currentOrNewProfile(std::string& error) {
    SMProfileDAO profileDAO;
    if (auto profile = profileDAO.getCurrentProfileWithError(&error)) return profile;
    // A store that cannot be read may hold a profile all the same.
    if (!error.empty()) return nullptr;
    auto profile = profileDAO.createProfileWithError(&error);
    if (!profile) return nullptr;
    // The new profile is filled in memory, then stored with one saveUpdates call; a failed save
    // returns nothing.
    profile->setEmail("");
    profile->setPassword("");
    SMDefaults::loadProfileWithDefaults(profile);
    profile->setLabel(platform::localizedString(kSkippedRegistrationLabelKey));
    if (!profileDAO.saveUpdates(&error)) return nullptr;
    // Read back through the DAO, so the caller gets the stored current profile.
    return profileDAO.getCurrentProfileWithError(&error);
}

std::shared_ptr<SMActivityType> chooseActivityType(const std::shared_ptr<SMProfile>& profile,
                                                   const std::optional<std::string>& wanted,
                                                   std::ostream& err) {
    std::vector<std::shared_ptr<SMActivityType>> types;
    for (auto& type : SMActivityDAO().getActivityTypesListWithProfile(profile))
        if (!type->deleted()) types.push_back(type);
    const auto lower = platform::asciiLowercase;
    // With no name and no types, the loop finds nothing and the error message lists no types.
    if (!wanted && !types.empty()) return types.front();
    for (const auto& type : types) {
        // The first type in list order whose display text or label matches wins.
        if (lower(activityTypeText(type)) == lower(wanted.value_or("")) ||
            lower(type->label().value_or("")) == lower(wanted.value_or("")))
            return type;
    }
    err << "quenta: no activity type '" << wanted.value_or("") << "'; the profile has:";
    for (const auto& type : types) err << " '" << activityTypeText(type) << "'";
    err << "\n";
    return nullptr;
}

}  // namespace cli
