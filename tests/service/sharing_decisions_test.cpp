/*
 * Checks the sharing decisions made from preferences and sign-in state, and the upload hash. Each
 * DecisionCase fixes a preference map, the Twitter and Facebook sign-in flags and the auto-share
 * flag. The three decision functions must return the expected shorten-URLs, make-public and
 * manual-workout answers. uploadHash is compared with an MD5 computed directly from the expected
 * remainder.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/crypto.h"
#include "service/sharing_decisions.h"
#include "service/vlpub_service.h"

namespace {

struct DecisionCase {
    const char* name;
    std::map<std::string, std::string> preferences;
    bool twitter;
    bool facebook;
    bool autoShare;
    bool shortenUrls;
    bool makePublic;
    // Makes a failing case print only its name.
    friend void PrintTo(const DecisionCase& c, std::ostream* os) { *os << c.name; }
};

class SharingDecisionTest : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(SharingDecisionTest, DecidesPublicAndShortLinks) {
    const auto& param = GetParam();
    SharingState state;
    // Answers preference lookups from the case's map; a name that is not in the map reads as
    // unset, not as an empty string.
    state.preference = [&](const std::string& name) -> std::optional<std::string> {
        const auto found = param.preferences.find(name);
        return found == param.preferences.end() ? std::nullopt : std::optional(found->second);
    };
    state.twitterSignedIn = param.twitter;
    state.facebookSignedIn = param.facebook;
    state.uploadedWithAutoShare = param.autoShare;
    EXPECT_EQ(checkIsUserAuthenticatedOnTwitter(state), param.shortenUrls);
    EXPECT_EQ(checkSharingOnOrOff(state), param.makePublic);
    // In every case the manual-workout check simply follows the Twitter sign-in flag.
    EXPECT_EQ(checkIsUserAuthenticatedOnTwitterForManualWorkout(state), param.twitter);
}

using P = std::map<std::string, std::string>;
// URLs are shortened only when signed in to Twitter and either twitter_sharing_oauth_on is set or
// the upload used auto-share. Making the activity public follows from Facebook sign-in alone, from
// that Twitter setup, from email sharing with a usable address, or from auto-share with Twitter or
// any stored address. A one-character address does not count, and auto-share with nothing to share
// to stays private. Each case name becomes the test name, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SharingDecisionTest,
    ::testing::Values(DecisionCase{"NothingSetUp", {}, false, false, false, false, false},
                      DecisionCase{"AutoUploadOnly",
                                   {{"veltrano_send_activities_on", "1"}},
                                   false,
                                   false,
                                   false,
                                   false,
                                   false},
                      DecisionCase{
                          "TwitterOAuthAndSignedIn",
                          {{"veltrano_send_activities_on", "1"}, {"twitter_sharing_oauth_on", "1"}},
                          true,
                          false,
                          false,
                          true,
                          true},
                      DecisionCase{"TwitterSignedInButSharingOff",
                                   {{"veltrano_send_activities_on", "1"}},
                                   true,
                                   false,
                                   false,
                                   false,
                                   false},
                      DecisionCase{"FacebookAloneMakesPublic", {}, false, true, false, false, true},
                      DecisionCase{"EmailSharing",
                                   {{"veltrano_send_activities_on", "1"},
                                    {"email_sharing_on", "1"},
                                    {"emailsharing_address_2", "a@b.c"}},
                                   false,
                                   false,
                                   false,
                                   false,
                                   true},
                      DecisionCase{"EmailSharingWithOneCharacterAddress",
                                   {{"veltrano_send_activities_on", "1"},
                                    {"email_sharing_on", "1"},
                                    {"emailsharing_address_1", "x"}},
                                   false,
                                   false,
                                   false,
                                   false,
                                   false},
                      DecisionCase{"AutoShareWithTwitter", {}, true, false, true, true, true},
                      DecisionCase{"AutoShareWithAnAddress",
                                   {{"emailsharing_address_3", "me@x.org"}},
                                   false,
                                   false,
                                   true,
                                   false,
                                   true},
                      DecisionCase{"AutoShareWithNothing",
                                   {{"veltrano_send_activities_on", "1"}},
                                   false,
                                   false,
                                   true,
                                   false,
                                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// The divisor is made of all the digits in the short clock text, read as one number. "9:41 PM"
// gives 941, and 1000 mod 941 = 59. "21h05" gives 2105, so 77 stays 77. A narrow no-break space
// changes nothing. When the digits make 0, or there are none, the random number is used unchanged,
// as "0:00" and "" show. The hash is the lowercase hex MD5 of the remainder written as decimal
// text.
TEST(UploadHashTest, IsTheMd5OfTheRandomNumberModuloTheClockDigits) {
    struct Case {
        const char* shortTime;
        std::uint32_t random;
        const char* remainder;
    };
    for (const auto& c :
         {Case{"9:41 PM", 1000, "59"}, Case{"21:05", 4210, "0"}, Case{"9:41\u202fPM", 1000, "59"},
          Case{"0:00", 1234, "1234"}, Case{"21h05", 77, "77"}, Case{"", 5, "5"}}) {
        const auto hash = uploadHash(c.shortTime, c.random);
        EXPECT_EQ(hash, platform::crypto::md5HexLower(platform::crypto::bytesOf(c.remainder)))
            << c.shortTime;
    }
}

}  // namespace
