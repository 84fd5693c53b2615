#pragma once

#include <memory>

#include "data/core_data_context.h"
#include "data/uuid.h"
#include "platform/environment.h"

namespace data {

// The calling thread's clock time, for the time stamps of new and changed records.
inline platform::Date currentTime() {
    return platform::env().clock->now();
}

// A new record in the calling thread's context with a fresh uuid, not deleted, and both time
// stamps set to `created`.
template <class T>
std::shared_ptr<T> insertNewRecord(platform::Date created) {
    auto record = SMCoreDataContext::getSharedDataContext()->insertNewObject<T>();
    record->setUuid(SMUUID::GetUUID());
    record->setDeleted(false);
    record->setCreatedTime(created);
    record->setLastUpdatedTime(created);
    return record;
}

}  // namespace data
