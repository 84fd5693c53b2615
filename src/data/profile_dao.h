#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/preferences.h"
#include "data/profile.h"

// Profiles and their preference records, and the choice of the current profile. Stateless;
// create one where needed. Works on the calling thread's context; records stay on that thread.
// Failures return nothing and put the reason in `error` when one is given.
class SMProfileDAO {
  public:
    // Key-value entry naming the uuid of the current profile.
    static constexpr const char* kSelectedProfileKey = "selected_profile";

    // All profiles, soft-deleted ones included, oldest first.
    std::vector<std::shared_ptr<SMProfile>> getProfileListWithError(std::string* error = nullptr);
    // The profile named by "selected_profile", else the newest one, else none; the choice is
    // written back to the key-value store (the key is removed when there is no profile).
    std::shared_ptr<SMProfile> getCurrentProfileWithError(std::string* error = nullptr);
    // New records, not saved.
    std::shared_ptr<SMProfile> createProfileWithError(std::string* error = nullptr);
    std::shared_ptr<SMPreferences> createPreferenceWithError(std::string* error = nullptr);
    // Removes the profile and everything it owns from the store, and saves.
    bool hardDeleteProfile(const std::shared_ptr<SMProfile>& profile, std::string* error = nullptr);
    bool saveUpdates(std::string* error = nullptr);
};
