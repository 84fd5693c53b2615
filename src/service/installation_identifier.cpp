/*
 * Returns the stored identifier when it is present and not empty. Otherwise it makes a new UUID,
 * stores and flushes it, so an empty stored value is replaced.
 */
#include "service/installation_identifier.h"

#include "data/uuid.h"
#include "platform/environment.h"

std::string installationIdentifier() {
    auto& defaults = *platform::env().defaults;
    if (auto stored = defaults.stringForKey(kInstallationIdentifierKey); stored && !stored->empty())
        return *stored;
    const std::string created = SMUUID::GetUUID();
    defaults.setString(kInstallationIdentifierKey, created);
    defaults.synchronize();
    return created;
}
