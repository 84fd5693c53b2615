/*
 * Checks which channels the program's social sharing serves after a workout upload or a re-share
 * reply, given the per-profile sharing switches and the one-shot flags in defaults. Each test
 * first makes every channel usable: both networks signed in through the local servers and an
 * e-mail address set. A reply dictionary is then fed to SMSocialSharing, and `channels()` counts
 * the tweets and Facebook posts the servers received, plus the e-mail screens offered through a
 * notification. The parameterized cases change one input at a time from an all-on baseline; the
 * other tests cover a hand-picked re-share spread over two replies, the e-mail address rules, and
 * a full upload through a fake training-log service.
 */
#include <gtest/gtest.h>

#include <any>

#include "data/sm_defaults.h"
#include "fake_training_log_service.h"
#include "recorded_run.h"
#include "service/service_settings.h"
#include "service/sharing_decisions.h"
#include "service/veltrano.h"
#include "sharing/email_sharing.h"
#include "sharing/sharing_keys.h"
#include "sharing/social_sharing.h"
#include "sharing_fixture.h"

namespace {

constexpr const char* kLink = "https://www.veltrano.com/workouts/98765432";
// The cases below replace one of these links, or the person id, with a five- or three-character
// value to show which channels that value drops.
constexpr const char* kShortLink = "https://vl.to/a1b2";

// Equality and the stream operator let EXPECT_EQ compare the counts per channel and print them on
// failure.
struct Channels {
    int tweets = 0;
    int facebookPosts = 0;
    int emails = 0;
    bool operator==(const Channels&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Channels& c) {
        return os << "{tweets " << c.tweets << ", facebook " << c.facebookPosts << ", e-mails "
                  << c.emails << "}";
    }
};

enum class Step { AfterUpload, AfterReShare };

// `flags` are defaults keys set to true before the step; personId, link and shortLink go into the
// reply. PrintTo makes gtest print the case's name in place of its fields.
struct StepCase {
    const char* name;
    Step step;
    bool switchesOn;
    std::vector<const char*> flags;
    const char* personId;
    const char* link;
    const char* shortLink;
    Channels expected;
    friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
};

class SocialSharingTest : public testing_support::SharingFixture {
  protected:
    SocialSharingTest() {
        emailOffers = environment.environment().notifications->addObserver(
            sharing::kShowEmailScreenNotification, [this](const platform::Notification& note) {
                // The offer carries the link as a std::string in `object`; any_cast throws if
                // another type arrives.
                offeredLinks.push_back(std::any_cast<std::string>(note.object));
            });
    }
    // Sign-in happens whatever the switches say, so a case with the switches off still has every
    // network connected. The switches are profile preferences set to "1" or "0".
    void setUpEveryChannel(bool switchesOn) {
        signInToTwitter();
        signInToFacebook();
        setPreference(SMDefaults::kEmailSharingAddress1, "friend@example.org");
        const char* on = switchesOn ? "1" : "0";
        setPreference(SMDefaults::kTwitterSharingOauthOn, on);
        setPreference(SMDefaults::kFacebookSharingOn, on);
        setPreference(SMDefaults::kEmailSharingOn, on);
    }
    Channels channels() {
        // Settling first lets posts still under way be counted.
        settle();
        return {static_cast<int>(twitterServer.statuses().size()),
                static_cast<int>(graphServer.posts().size()),
                static_cast<int>(offeredLinks.size())};
    }
    void run(Step step, const char* personId, const char* link, const char* shortLink) {
        // The upload reply carries success and the person id; the already-shared reply has no
        // person id, so personId is unused for AfterReShare.
        if (step == Step::AfterUpload) {
            SMSocialSharing::workoutUploadedOnSocialSites({{kReplySuccessKey, "true"},
                                                           {kReplyPersonIdKey, personId},
                                                           {kReplyWorkoutIdKey, "98765432"},
                                                           {kReplyShareWorkoutUrlKey, link},
                                                           {kReplyShareShortenUrlKey, shortLink}});
        } else {
            SMSocialSharing::alreadySharedWorkoutUploadedOnSocialSites(
                {{kAlreadySharedWorkoutIdKey, "98765432"},
                 {kAlreadySharedWorkoutUrlKey, link},
                 {kAlreadySharedShortenUrlKey, shortLink}});
        }
    }

    platform::ObserverToken emailOffers;
    std::vector<std::string> offeredLinks;
};

class SharingStepTest : public SocialSharingTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SharingStepTest, PostsToTheChannelsTheSwitchesAndFlagsChoose) {
    const auto& c = GetParam();
    setUpEveryChannel(c.switchesOn);
    for (const char* flag : c.flags) defaults().setBool(flag, true);

    run(c.step, c.personId, c.link, c.shortLink);

    EXPECT_EQ(channels(), c.expected);
    // Whatever was served, the auto-share flag must be cleared. Each tweet must carry the short
    // link, and each Facebook post and e-mail offer the full link.
    EXPECT_FALSE(defaults().boolForKey(kWorkoutUploadedWithAutoShareKey));
    for (const auto& status : twitterServer.statuses())
        EXPECT_EQ(status, SMSocialSharing::twitterStatus(c.shortLink));
    for (const auto& post : graphServer.posts())
        EXPECT_EQ(post, SMSocialSharing::facebookPost(c.link));
    for (const auto& link : offeredLinks) EXPECT_EQ(link, c.link);
}

using sharing::kManuallyShareKey;
using sharing::kSentToEmailKey;
using sharing::kSentToFacebookKey;
using sharing::kSentToTwitterKey;
using sharing::kSentToVeltranoButtonClickedKey;

// Compared with the first case: a five-character short link drops only the tweet; a five-character
// workout link drops Facebook and e-mail, which use that link; a three-character person id drops
// everything. The send-button and auto-share flags suppress switch-driven posts even with the
// Twitter flag set, yet with the switches off they still serve a Facebook flag. A re-share without
// kManuallyShareKey follows the switches; with it, only the flagged channel is served.
INSTANTIATE_TEST_SUITE_P(
    Cases, SharingStepTest,
    ::testing::Values(StepCase{"SwitchesOnAnnounceEverywhere",
                               Step::AfterUpload,
                               true,
                               {},
                               "4711",
                               kLink,
                               kShortLink,
                               {1, 1, 1}},
                      StepCase{"ShortLinkOfFiveCharactersPostsNoTweet",
                               Step::AfterUpload,
                               true,
                               {},
                               "4711",
                               kLink,
                               "vl.to",
                               {0, 1, 1}},
                      StepCase{"WorkoutLinkOfFiveCharactersLeavesOnlyTheTweet",
                               Step::AfterUpload,
                               true,
                               {},
                               "4711",
                               "vl.to",
                               kShortLink,
                               {1, 0, 0}},
                      StepCase{"PersonOfThreeCharactersAnnouncesNothing",
                               Step::AfterUpload,
                               true,
                               {},
                               "471",
                               kLink,
                               kShortLink,
                               {0, 0, 0}},
                      StepCase{"SendButtonSuppressesTheSwitchDrivenPosts",
                               Step::AfterUpload,
                               true,
                               {kSentToVeltranoButtonClickedKey, kWorkoutUploadedWithAutoShareKey,
                                kSentToTwitterKey},
                               "4711",
                               kLink,
                               kShortLink,
                               {0, 0, 0}},
                      StepCase{"SendButtonStillServesTheChannelPickedByHand",
                               Step::AfterUpload,
                               false,
                               {kSentToVeltranoButtonClickedKey, kWorkoutUploadedWithAutoShareKey,
                                kSentToFacebookKey},
                               "4711",
                               kLink,
                               kShortLink,
                               {0, 1, 0}},
                      StepCase{"SwitchesOffAnnounceNothing",
                               Step::AfterUpload,
                               false,
                               {kSentToTwitterKey},
                               "4711",
                               kLink,
                               kShortLink,
                               {0, 0, 0}},
                      StepCase{"ReShareWithoutHandFollowsTheSwitches",
                               Step::AfterReShare,
                               true,
                               {},
                               "",
                               kLink,
                               kShortLink,
                               {1, 1, 1}},
                      StepCase{"ReShareByHandServesOnlyThePickedChannel",
                               Step::AfterReShare,
                               true,
                               {kManuallyShareKey, kSentToEmailKey},
                               "",
                               kLink,
                               kShortLink,
                               {0, 0, 1}},
                      StepCase{"ReShareByHandOfNoChannelPostsNothing",
                               Step::AfterReShare,
                               true,
                               {kManuallyShareKey},
                               "",
                               kLink,
                               kShortLink,
                               {0, 0, 0}}));

// With the switches off and both Facebook and Twitter picked by hand, the first reply serves only
// Facebook and clears its flag; the second reply then serves Twitter and clears its flag.
TEST_F(SocialSharingTest, AHandPickedFacebookReShareServesOnceAndEndsTheStep) {
    setUpEveryChannel(false);
    for (const char* flag : {kManuallyShareKey, kSentToFacebookKey, kSentToTwitterKey})
        defaults().setBool(flag, true);

    run(Step::AfterReShare, "", kLink, kShortLink);
    EXPECT_EQ(channels(), (Channels{0, 1, 0})) << "Facebook ends the step";
    EXPECT_FALSE(defaults().boolForKey(kSentToFacebookKey));

    run(Step::AfterReShare, "", kLink, kShortLink);
    EXPECT_EQ(channels(), (Channels{1, 1, 0})) << "the second reply posts nothing to Facebook";
    EXPECT_FALSE(defaults().boolForKey(kSentToTwitterKey));
}

TEST_F(SocialSharingTest, AddressesOfTwoToFiveCharactersCountAsSetUpButReceiveNothing) {
    struct AddressCase {
        std::vector<std::string> addresses;
        bool setUp;
        std::vector<std::string> recipients;
    };
    const AddressCase cases[] = {
        {{"", "", ""}, false, {}},
        {{"x", "", ""}, false, {}},
        {{"", "ab", ""}, true, {}},
        {{"a@b.c", "", ""}, true, {}},
        {{"me@b.cd", "x", "you@example.org"}, true, {"me@b.cd", "you@example.org"}},
    };
    for (const auto& c : cases) {
        // Each case overwrites all three addresses, so nothing carries over from the case before.
        setPreference(SMDefaults::kEmailSharingAddress1, c.addresses[0]);
        setPreference(SMDefaults::kEmailSharingAddress2, c.addresses[1]);
        setPreference(SMDefaults::kEmailSharingAddress3, c.addresses[2]);
        EXPECT_EQ(sharing::isEmailSharingSetUp(), c.setUp) << c.addresses[1];
        EXPECT_EQ(sharing::emailRecipients(), c.recipients);
    }
}

TEST_F(SocialSharingTest, AnUploadAnnouncesTheNewWorkoutOnEveryChannelSwitchedOn) {
    testing_support::FakeTrainingLogService service{"runner", "secret"};
    defaults().setString(kServiceEndpointKey, service.url());
    installSocialSharing();
    setUpEveryChannel(true);
    ASSERT_TRUE(SMVeltrano::setAccount("runner", "secret"));
    setPreference(SMDefaults::kVeltranoSendActivitiesOn, "1");
    const auto activity =
        testing_support::storeRecordedRun(SMProfileDAO().getCurrentProfileWithError());

    // The expected posts use kShortLink and kLink, so the fake service's upload reply must carry
    // those links for the sharing step to post them. Both posts are awaited together because they
    // complete independently.
    SMVeltrano::create()->sendActivityToVeltrano(activity);
    ASSERT_TRUE(pump(
        [&] { return twitterServer.statuses().size() == 1 && graphServer.posts().size() == 1; }));
    EXPECT_EQ(twitterServer.statuses().front(), SMSocialSharing::twitterStatus(kShortLink));
    EXPECT_EQ(graphServer.posts().front(), SMSocialSharing::facebookPost(kLink));
    EXPECT_EQ(offeredLinks, std::vector<std::string>{kLink});
    // The single upload must ask the service for shortened URLs and a public workout.
    ASSERT_EQ(service.calls().size(), 1u);
    EXPECT_EQ(service.calls()[0].parameter("shortenUrls"), "1");
    EXPECT_EQ(service.calls()[0].parameter("makePublic"), "1");
}

}  // namespace
