#pragma once

#include <cstdint>

// The rating prompt's count of saved activities, application-wide under "eventCount". Only the
// counting lives here, below the screens, so the recorder can count its saves; the prompt belongs
// to the application shell and hears of each count through `kEventCountedNotification`. Main
// thread only.
class SMRateMe {
  public:
    static constexpr const char* kEventCountKey = "eventCount";
    // Posted after each count, with the new count (std::int64_t) as its object.
    static constexpr const char* kEventCountedNotification = "SMRateMe_eventCounted";

    static SMRateMe& sharedInstance();
    // One more saved activity, written to disk at once and announced. Returns the new count.
    std::int64_t addEventToUserDefault();
};
