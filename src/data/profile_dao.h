#pragma once

#include <memory>
#include <optional>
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

    // E-mail (and label) of the profile made by the "Default Profile" choice.
    static constexpr const char* kDefaultProfileEmail = "Default profile";
    // Setting holding the default profile's password; without it the built-in value applies.
    static constexpr const char* kDefaultProfilePasswordSetting = "default_profile_password";
    static constexpr const char* kBuiltInDefaultProfilePassword =
        "k3v9q2m7x8p4t6w1z5r0n8b2c7d4f9h1j6g";
    // Key-value key under which an account's password is kept, formed from its e-mail.
    static constexpr const char* kAccountPasswordKeyFormat = "%@pwd";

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

    // --- account passwords ---
    static std::string defaultProfilePassword();
    // The profile with the default e-mail and the default password, if one exists.
    std::shared_ptr<SMProfile> findDefaultProfile();
    // A new profile with the default e-mail and password, not saved (the caller loads the
    // defaults and saves). Nothing when one exists already.
    std::shared_ptr<SMProfile> createDefaultProfile();
    // A fresh random password for a new account: 32 lower-case hexadecimal digits.
    static std::string makeNewAccountPassword();
    // The account password kept in the key-value store under the e-mail's key, encrypted, and
    // written to disk at once; reading gives the clear text (nothing when none is kept or it
    // does not decrypt). A value an older version kept in clear text is encrypted on first read.
    // A password that cannot be encrypted leaves what is kept as it was, and storing returns
    // false.
    static bool storeAccountPassword(const std::string& email, const std::string& password);
    static std::optional<std::string> accountPassword(const std::string& email);
    static std::string accountPasswordKey(const std::string& email);
};
