#include "data/profile_dao.h"

#include "data/new_record.h"

std::vector<std::shared_ptr<SMProfile>> SMProfileDAO::getProfileListWithError(std::string* error) {
    return SMCoreDataContext::getSharedDataContext()->fetch<SMProfile>({}, {{"createdTime", true}},
                                                                       error);
}

std::shared_ptr<SMProfile> SMProfileDAO::getCurrentProfileWithError(std::string* error) {
    auto& defaults = *platform::env().defaults;
    const auto selected = defaults.stringForKey(kSelectedProfileKey);
    std::shared_ptr<SMProfile> current;
    for (const auto& profile : getProfileListWithError(error)) {
        current = profile;
        if (selected && profile->uuid() == *selected) break;
    }
    if (current) {
        defaults.setString(kSelectedProfileKey, current->uuid());
    } else {
        defaults.removeObject(kSelectedProfileKey);
    }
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
