#pragma once

#include <cstdint>

// The rating prompt's count of saved activities, application-wide under "eventCount". Only the
// counting lives here, below the screens, so the recorder can count its saves; the prompt that
// reads the count belongs to the application shell. Main thread only.
class SMRateMe {
  public:
    static constexpr const char* kEventCountKey = "eventCount";

    static SMRateMe& sharedInstance();
    // One more saved activity, written to disk at once. Returns the new count.
    std::int64_t addEventToUserDefault();
};
