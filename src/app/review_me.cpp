/*
 * Keeps the review-prompt bookkeeping in the platform defaults store. appLaunched counts launches
 * per version and, once the time, launch-count and answer conditions hold and the network is
 * reachable, posts showPrompt to the run loop. showPrompt builds the alert with this object as its
 * weak delegate, and alertView records the user's answer. appLaunched calls shared_from_this, so
 * the object must be created through make().
 */
#include "app/review_me.h"

#include "platform/environment.h"
#include "platform/log.h"
#include "platform/ui/application.h"

namespace {

// Only the first "%@" is replaced, so "Rate %@" becomes "Rate Quenta".
std::string withAppName(const char* format) {
    std::string text = format;
    if (const auto at = text.find("%@"); at != std::string::npos)
        text.replace(at, 2, SMReviewMe::kAppName);
    return text;
}

}  // namespace

std::string SMReviewMe::reviewURL() {
    auto& defaults = *platform::env().defaults;
    std::string url =
        defaults.stringForKey(kReviewURLTemplateKey).value_or(kDefaultReviewURLTemplate);
    const std::string id = defaults.stringForKey(kAppStoreIDKey).value_or(kDefaultAppStoreID);
    // Six is the length of "APP_ID"; only its first occurrence in the template is replaced by the
    // store id.
    if (const auto at = url.find("APP_ID"); at != std::string::npos) url.replace(at, 6, id);
    return url;
}

bool SMReviewMe::connectedToNetwork() const {
    const auto& reachability = platform::env().reachability;
    // A missing reachability service counts as offline, so no prompt is shown and the unreachable
    // message is logged.
    if (!reachability || !reachability->networkAvailable()) {
        platform::log(kUnreachableLog);
        return false;
    }
    return true;
}

void SMReviewMe::appLaunched() {
    auto& environment = platform::env();
    auto& defaults = *environment.defaults;
    const std::string version = QUENTA_VERSION;
    // On the very first launch the version is stored here, so the comparison below takes the
    // counting branch rather than the reset branch.
    if (!defaults.stringForKey(kCurrentVersionKey)) defaults.setString(kCurrentVersionKey, version);
    const double now = environment.clock->now().timeIntervalSince1970();
    if (defaults.stringForKey(kCurrentVersionKey) == version) {
        // The date of this version's first counted launch is set once and then kept.
        if (!defaults.hasKey(kLaunchDateKey)) defaults.setDouble(kLaunchDateKey, now);
        const auto count = defaults.integerForKey(kLaunchCountKey) + 1;
        defaults.setInteger(kLaunchCountKey, count);
        // Both tests are strict. Example: first launch at time t, sixteenth launch at t + 1296001
        // s is due; the same launch at exactly t + 1296000 s, or the fifteenth launch at any time,
        // is not.
        const bool due = now - defaults.doubleForKey(kLaunchDateKey) > kSecondsUntilPrompt &&
                         count > kLaunchesUntilPrompt && !defaults.boolForKey(kDeclinedToRateKey) &&
                         !defaults.boolForKey(kRatedCurrentVersionKey);
        if (due && connectedToNetwork()) {
            // The lambda holds a shared_ptr, so the object stays alive until the posted prompt
            // runs.
            environment.runLoop->post([self = shared_from_this()] { self->showPrompt(); });
        }
    } else {
        // A new version restarts the count at one and clears both answers, so a user who declined
        // or rated is asked again after this version's own wait.
        defaults.setString(kCurrentVersionKey, version);
        defaults.setDouble(kLaunchDateKey, now);
        defaults.setInteger(kLaunchCountKey, 1);
        defaults.setBool(kDeclinedToRateKey, false);
        defaults.setBool(kRatedCurrentVersionKey, false);
    }
    defaults.synchronize();
}

void SMReviewMe::showPrompt() {
    // The title text also serves as the rating button's label.
    const std::string rate = withAppName(kTitleFormat);
    prompt_ = std::make_shared<platform::ui::AlertView>(
        rate, withAppName(kMessageFormat), std::vector<std::string>{kNoThanks, rate, kRemindLater},
        weak_from_this());
    platform::ui::Application::shared().presentModal(prompt_);
}

void SMReviewMe::alertView(platform::ui::AlertView&, int clickedButtonAtIndex) {
    auto& defaults = *platform::env().defaults;
    // Index 0 is "No, Thanks" and 1 opens the review page; index 2, remind later, stores nothing,
    // so the next due launch asks again.
    if (clickedButtonAtIndex == 0) {
        defaults.setBool(kDeclinedToRateKey, true);
    } else if (clickedButtonAtIndex == 1) {
        platform::ui::Application::shared().openURL(reviewURL());
        defaults.setBool(kRatedCurrentVersionKey, true);
    }
    defaults.synchronize();
}
