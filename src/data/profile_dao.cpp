/*
 * Fetches, creates and deletes profile records through the shared data context, and keeps account
 * passwords sealed in the key-value defaults. The current profile is worked out from the profile
 * list and written back to the defaults on every call. The default profile is recognised by its
 * e-mail together with its unsealed password. The create calls only insert records; saveUpdates or
 * hardDeleteProfile commits them.
 */
#include "data/profile_dao.h"

#include "data/new_record.h"
#include "data/password_cipher.h"
#include "platform/crypto.h"

std::vector<std::shared_ptr<SMProfile>> SMProfileDAO::getProfileListWithError(std::string* error) {
    // An empty predicate with one ascending sort on createdTime puts the oldest profile first and
    // the newest last.
    return SMCoreDataContext::getSharedDataContext()->fetch<SMProfile>({}, {{"createdTime", true}},
                                                                       error);
}

std::shared_ptr<SMProfile> SMProfileDAO::getCurrentProfileWithError(std::string* error) {
    auto& defaults = *platform::env().defaults;
    const auto selected = defaults.stringForKey(kSelectedProfileKey);
    std::shared_ptr<SMProfile> current;
    // Each pass keeps the profile just seen. The loop therefore stops on the selected uuid, or
    // else ends on the newest profile. With A, B, C and B selected it stops at B; with an unknown
    // or absent uuid it ends at C.
    for (const auto& profile : getProfileListWithError(error)) {
        current = profile;
        if (selected && profile->uuid() == *selected) break;
    }
    if (current) {
        defaults.setString(kSelectedProfileKey, current->uuid());
    } else {
        defaults.removeObject(kSelectedProfileKey);
    }
    // Flushes the written or removed key at once.
    defaults.synchronize();
    return current;
}

std::shared_ptr<SMProfile> SMProfileDAO::createProfileWithError(std::string*) {
    return data::insertNewRecord<SMProfile>(data::currentTime());
}

std::shared_ptr<SMPreferences> SMProfileDAO::createPreferenceWithError(std::string*) {
    return data::insertNewRecord<SMPreferences>(data::currentTime());
}

bool SMProfileDAO::hardDeleteProfile(const std::shared_ptr<SMProfile>& profile,
                                     std::string* error) {
    auto context = SMCoreDataContext::getSharedDataContext();
    context->deleteObject(profile);
    return context->save(error);
}

bool SMProfileDAO::saveUpdates(std::string* error) {
    return SMCoreDataContext::getSharedDataContext()->save(error);
}

std::string SMProfileDAO::defaultProfilePassword() {
    if (auto configured = platform::env().defaults->stringForKey(kDefaultProfilePasswordSetting))
        return *configured;
    return kBuiltInDefaultProfilePassword;
}

std::shared_ptr<SMProfile> SMProfileDAO::findDefaultProfile() {
    const auto password = defaultProfilePassword();
    for (const auto& profile : getProfileListWithError()) {
        // password() unseals each candidate's password for the comparison, so a profile whose
        // password reads as absent never matches.
        if (profile->email() == kDefaultProfileEmail && profile->password() == password)
            return profile;
    }
    return nullptr;
}

std::shared_ptr<SMProfile> SMProfileDAO::createDefaultProfile() {
    // The same e-mail and password test decides whether a default profile exists already.
    if (findDefaultProfile()) return nullptr;
    auto profile = createProfileWithError();
    profile->setEmail(kDefaultProfileEmail);
    profile->setPassword(defaultProfilePassword());
    // The same password is also kept in the defaults under the default e-mail's account key, apart
    // from the record.
    storeAccountPassword(kDefaultProfileEmail, defaultProfilePassword());
    return profile;
}

std::string SMProfileDAO::makeNewAccountPassword() {
    // 128 random bits: a number reduced modulo the clock's hour and minute would leave at most
    // 2359 possible passwords.
    return platform::crypto::md5HexLower(platform::crypto::randomBytes(16));
}

std::string SMProfileDAO::accountPasswordKey(const std::string& email) {
    // Plain concatenation, matching the kAccountPasswordKeyFormat pattern: "runner" gives
    // "runnerpwd".
    return email + "pwd";
}

bool SMProfileDAO::storeAccountPassword(const std::string& email, const std::string& password) {
    const auto sealed = data::sealPassword(password);
    if (!sealed) return false;
    auto& defaults = *platform::env().defaults;
    defaults.setString(accountPasswordKey(email), *sealed);
    defaults.synchronize();
    return true;
}

std::optional<std::string> SMProfileDAO::accountPassword(const std::string& email) {
    const auto stored = platform::env().defaults->stringForKey(accountPasswordKey(email));
    if (!stored) return std::nullopt;
    bool wasSealed = false;
    auto clear = data::unsealPassword(*stored, &wasSealed);
    // Stored text that was not sealed is itself the clear password, so it is passed back through
    // storeAccountPassword to be sealed. The clear value is returned either way.
    if (!wasSealed) storeAccountPassword(email, *stored);
    return clear;
}
