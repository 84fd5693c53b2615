#pragma once

#include <functional>
#include <optional>
#include <string>

#include "service/sharing_decisions.h"

// Where the sharing decisions of an upload take their state from: the current profile's
// preferences, whether the social accounts are signed in, and the auto-share flag of the
// defaults. The social clients install their probes here; until they do, neither account counts
// as signed in. Installing a new environment clears the probes. Main thread.
class SharingStateSource {
  public:
    using Probe = std::function<bool()>;
    using PreferenceReader = std::function<std::optional<std::string>(const std::string&)>;

    static void setTwitterSignedInProbe(Probe probe);
    static void setFacebookSignedInProbe(Probe probe);
    // Replaces the reader of the current profile's preferences (tests; the default reads the
    // store).
    static void setPreferenceReader(PreferenceReader reader);

    static SharingState current();
};
