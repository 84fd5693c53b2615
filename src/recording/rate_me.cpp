/*
 * Keeps the saved-activity count in the defaults. Each call reads the count, adds one, writes and
 * flushes it, then posts the new value.
 */
#include "recording/rate_me.h"

#include "platform/environment.h"

SMRateMe& SMRateMe::sharedInstance() {
    static SMRateMe instance;
    return instance;
}

std::int64_t SMRateMe::addEventToUserDefault() {
    auto& defaults = *platform::env().defaults;
    const std::int64_t count = defaults.integerForKey(kEventCountKey) + 1;
    defaults.setInteger(kEventCountKey, count);
    // Flushed at once so the count survives the program ending right after a save.
    defaults.synchronize();
    platform::env().notifications->post(kEventCountedNotification, count);
    return count;
}
