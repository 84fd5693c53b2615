/*
 * Decides, for each reply from the training-log service, which of Twitter, Facebook and e-mail
 * announce the workout, and sends the message to the shared client or posts the e-mail
 * notification. Both entry points take their links from the reply by key and judge each link by
 * its length before any channel is tried. Channel switches, sign-in state and flags in the
 * defaults store choose the route. `installSocialSharing` registers the two entry points as
 * upload-reply handlers and gives the state source its sign-in probes, which look up the shared
 * clients on every call.
 */
#include "sharing/social_sharing.h"

#include "data/sm_defaults.h"
#include "platform/environment.h"
#include "platform/text_template.h"
#include "service/sharing_state_source.h"
#include "sharing/email_sharing.h"
#include "sharing/sharing_keys.h"
#include "sharing/social_connect.h"
#include "sharing/twitter_connect.h"
#include "voice/profile_preference.h"

namespace {

// A reply value shorter than these counts as absent; a missing key gives an empty string, which
// always fails the check.
constexpr std::size_t kShortestPersonId = 4;
constexpr std::size_t kShortestLink = 6;

// Linear scan in which the first entry with the key wins.
std::string valueOf(const UploadReplyDictionary& reply, const std::string& key) {
    for (const auto& [name, value] : reply) {
        if (name == key) return value;
    }
    return {};
}

bool flag(const char* key) {
    return platform::env().defaults->boolForKey(key);
}

// `synchronize` writes the removal to the store straight away.
void removeFlag(const char* key) {
    auto& defaults = *platform::env().defaults;
    defaults.removeObject(key);
    defaults.synchronize();
}

// Only the exact text "1" turns a switch on; an absent preference is compared as "".
bool switchOn(const char* name) {
    return voice::currentProfilePreference(name).value_or("") == "1";
}

}  // namespace

// `&&` stops early, so the connection is not queried while the switch is off.
bool SMSocialSharing::twitterAuto() {
    return switchOn(SMDefaults::kTwitterSharingOauthOn) &&
           TwitterConnect::shared().isTwitterUserConnected();
}

bool SMSocialSharing::facebookAuto() {
    return SocialConnect::shared().isFacebookUserConnected() &&
           switchOn(SMDefaults::kFacebookSharingOn);
}

bool SMSocialSharing::emailAuto() {
    return switchOn(SMDefaults::kEmailSharingOn) && sharing::isEmailSharingSetUp();
}

std::string SMSocialSharing::twitterStatus(const std::string& shortLink) {
    return platform::fillTemplate(sharing::kTwitterStatusTemplate, shortLink);
}

std::string SMSocialSharing::facebookPost(const std::string& workoutLink) {
    return platform::fillTemplate(sharing::kFacebookPostTemplate, workoutLink);
}

void SMSocialSharing::offerEmail(const std::string& workoutLink) {
    platform::env().notifications->post(sharing::kShowEmailScreenNotification, workoutLink);
}

// Each channel has two routes. When the switch test holds, the channel posts unless the send
// button sent the workout. Otherwise it posts only when the auto-share flag and that channel's
// sent-to flag are set. If the switch is on and the button was used, nothing is posted, because
// the second route is never tried. Twitter needs the short link; Facebook and e-mail need the full
// link.
void SMSocialSharing::workoutUploadedOnSocialSites(const UploadReplyDictionary& reply) {
    const bool personCounts = valueOf(reply, kReplyPersonIdKey).size() >= kShortestPersonId;
    const std::string link = valueOf(reply, kReplyShareWorkoutUrlKey);
    const std::string shortLink = valueOf(reply, kReplyShareShortenUrlKey);
    const bool linkCounts = link.size() >= kShortestLink;
    // A send by the send button announces only what the user picked by hand.
    const bool sentByButton = flag(sharing::kSentToVeltranoButtonClickedKey);
    const bool autoShare = flag(kWorkoutUploadedWithAutoShareKey);

    if (personCounts && shortLink.size() >= kShortestLink) {
        auto& twitter = TwitterConnect::shared();
        if (twitterAuto()) {
            if (!sentByButton) twitter.postworkoutOnTwitter(twitterStatus(shortLink));
        } else if (autoShare && flag(sharing::kSentToTwitterKey) &&
                   twitter.isTwitterUserConnected()) {
            twitter.postworkoutOnTwitter(twitterStatus(shortLink));
        }
    }
    if (personCounts && linkCounts) {
        auto& facebook = SocialConnect::shared();
        if (facebookAuto()) {
            if (!sentByButton) facebook.postWorkoutOnFacebook(facebookPost(link));
        } else if (facebook.isFacebookUserConnected() && autoShare &&
                   flag(sharing::kSentToFacebookKey)) {
            facebook.postWorkoutOnFacebook(facebookPost(link));
        }
    }
    if (personCounts && linkCounts) {
        if (emailAuto()) {
            if (!sentByButton) offerEmail(link);
        } else if (autoShare && flag(sharing::kSentToEmailKey)) {
            offerEmail(link);
        }
    }
    // Cleared after every reply, even one with short links or no post, so the auto-share flag
    // affects only one reply.
    removeFlag(kWorkoutUploadedWithAutoShareKey);
}

// By hand, a channel posts only if its sent-to flag is set. It then clears that flag and returns,
// so at most one channel (tried as Facebook, then Twitter, then e-mail) is served per reply, and
// the other flags stay for later replies. Not by hand, every channel whose switch test holds
// posts.
void SMSocialSharing::alreadySharedWorkoutUploadedOnSocialSites(
    const UploadReplyDictionary& reply) {
    const std::string link = valueOf(reply, kAlreadySharedWorkoutUrlKey);
    const std::string shortLink = valueOf(reply, kAlreadySharedShortenUrlKey);
    const bool linkCounts = link.size() >= kShortestLink;
    const bool byHand = flag(sharing::kManuallyShareKey);

    // By hand with a too-short link, neither branch runs and control moves on to Twitter.
    if (byHand && linkCounts) {
        if (flag(sharing::kSentToFacebookKey)) {
            SocialConnect::shared().postWorkoutOnFacebook(facebookPost(link));
            removeFlag(sharing::kSentToFacebookKey);
            return;
        }
    } else if (!byHand && linkCounts && facebookAuto()) {
        SocialConnect::shared().postWorkoutOnFacebook(facebookPost(link));
    }
    if (shortLink.size() >= kShortestLink) {
        if (byHand) {
            if (flag(sharing::kSentToTwitterKey)) {
                TwitterConnect::shared().postworkoutOnTwitter(twitterStatus(shortLink));
                removeFlag(sharing::kSentToTwitterKey);
                return;
            }
        } else if (twitterAuto()) {
            TwitterConnect::shared().postworkoutOnTwitter(twitterStatus(shortLink));
        }
    }
    if (byHand) {
        if (linkCounts && flag(sharing::kSentToEmailKey)) {
            offerEmail(link);
            removeFlag(sharing::kSentToEmailKey);
        }
    } else if (linkCounts && emailAuto()) {
        offerEmail(link);
    }
}

// The probes are lambdas, so each one calls `shared()` only when it is asked.
void installSocialSharing() {
    SharingStateSource::setTwitterSignedInProbe(
        [] { return TwitterConnect::shared().isTwitterUserConnected(); });
    SharingStateSource::setFacebookSignedInProbe(
        [] { return SocialConnect::shared().isFacebookUserConnected(); });
    VLPUBUploadReply::setPostUploadSharing(&SMSocialSharing::workoutUploadedOnSocialSites);
    VLPUBUploadReply::setReShare(&SMSocialSharing::alreadySharedWorkoutUploadedOnSocialSites);
}
