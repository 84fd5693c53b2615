/*
 * Checks cli::reportReachabilityWarning on four outcomes. The two reachability errors each write
 * one 'trying anyway' line to the error stream and return true. An HTTP-domain transport error and
 * a plain answer write nothing and return false.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/service_loop.h"
#include "platform/http_client.h"

namespace {

// The account check and the upload both wait past the pre-check's warning for the real answer.
TEST(ReachabilityWarningTest, OnlyThePreCheckIsToldAndWaitedPast) {
    // Each case pairs an outcome with whether it counts as a warning and the exact text expected
    // on the error stream.
    struct Case {
        const char* name;
        SoapOutcome outcome;
        bool warning;
        const char* told;
    };
    const Case cases[] = {
        {"NoNetwork",
         platform::Error{kReachabilityErrorDomain, kNetworkNotAvailableCode,
                         kNetworkNotAvailableMessage},
         true, "quenta: The network is not available; trying anyway\n"},
        {"NoHost",
         platform::Error{kReachabilityErrorDomain, kHostNotAvailableCode, kHostNotAvailableMessage},
         true, "quenta: The host is not available; trying anyway\n"},
        {"TransportError", platform::Error{platform::kHttpErrorDomain, 7, "refused"}, false, ""},
        {"Answer", SoapValue(), false, ""},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh stream, so the text one case writes is never checked against
        // another's.
        std::ostringstream err;
        EXPECT_EQ(cli::reportReachabilityWarning(c.outcome, err), c.warning) << c.name;
        EXPECT_EQ(err.str(), c.told) << c.name;
    }
}

}  // namespace
