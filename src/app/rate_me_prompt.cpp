/*
 * Listens for the saved-activity count from SMRateMe and, past the threshold, makes one HTTP
 * request before showing a three-button alert. Answers are stored per version in the defaults.
 * Callbacks hold the prompt weakly, so a released prompt ignores counts and check results.
 */
#include "app/rate_me_prompt.h"

#include "app/review_me.h"
#include "platform/environment.h"
#include "platform/ui/application.h"
#include "recording/rate_me.h"

std::shared_ptr<SMRateMePrompt> SMRateMePrompt::make() {
    auto& defaults = *platform::env().defaults;
    const std::string version = QUENTA_VERSION;
    // A stored version that differs from this build's clears the rated and declined answers and
    // the count; the current version is then stored.
    if (const auto stored = defaults.stringForKey(kCurrentVersionKey)) {
        if (*stored != version) {
            defaults.removeObject(kRatedVersionKey);
            defaults.removeObject(kDeclinedVersionKey);
            defaults.removeObject(SMRateMe::kEventCountKey);
        }
        defaults.setString(kCurrentVersionKey, version);
        defaults.synchronize();
    }
    // The constructor is private, so make_shared cannot reach it and the prompt is made with new.
    auto prompt = std::shared_ptr<SMRateMePrompt>(new SMRateMePrompt);
    prompt->observer_ = platform::env().notifications->addObserver(
        SMRateMe::kEventCountedNotification,
        [weak = std::weak_ptr<SMRateMePrompt>(prompt)](const platform::Notification& note) {
            const auto* count = std::any_cast<std::int64_t>(&note.object);
            if (const auto self = weak.lock(); self && count) self->eventCounted(*count);
        });
    return prompt;
}

void SMRateMePrompt::eventCounted(std::int64_t count) {
    // Counts 1 and 2 return here; the third save and every later one start a check.
    if (count <= kEventsBeforePrompt) return;
    auto& environment = platform::env();
    if (!environment.http) return;
    platform::HttpRequest request;
    request.url = environment.defaults->stringForKey(kCheckURLKey).value_or(kDefaultCheckURL);
    request.timeoutSeconds = kCheckTimeoutSeconds;
    // One check at a time: a save during a check replaces it.
    if (check_) check_->cancel();
    check_ = environment.http->start(std::move(request), environment.runLoop,
                                     [weak = weak_from_this()](platform::HttpResult result) {
                                         if (const auto self = weak.lock())
                                             self->networkChecked(result);
                                     });
}

void SMRateMePrompt::networkChecked(const platform::HttpResult& result) {
    check_.reset();
    // A failed check shows nothing; the next counted save tries again.
    if (result.error) return;
    // The same question twice on the screen would need two answers.
    if (prompt_ && prompt_->isVisible()) return;
    const auto& defaults = *platform::env().defaults;
    const std::string version = QUENTA_VERSION;
    // A missing answer compares unequal to the version, so it does not block the prompt.
    if (defaults.stringForKey(kRatedVersionKey) == version ||
        defaults.stringForKey(kDeclinedVersionKey) == version) {
        return;
    }
    prompt_ = std::make_shared<platform::ui::AlertView>(
        "", "", std::vector<std::string>{kNoThanks, kRateItNow, kRemindMeLater}, weak_from_this());
    platform::ui::Application::shared().presentModal(prompt_);
}

// Index 0 is No, Thanks and index 1 is Rate It Now, as in the alert's button list. Remind Me Later
// returns without writing, so the next counted save can ask again.
void SMRateMePrompt::alertView(platform::ui::AlertView&, int clickedButtonAtIndex) {
    auto& defaults = *platform::env().defaults;
    if (clickedButtonAtIndex == 0) {
        defaults.setString(kDeclinedVersionKey, QUENTA_VERSION);
    } else if (clickedButtonAtIndex == 1) {
        defaults.setString(kRatedVersionKey, QUENTA_VERSION);
        platform::ui::Application::shared().openURL(SMReviewMe::reviewURL());
    } else {
        return;
    }
    defaults.synchronize();
}
