#pragma once

#include <memory>
#include <string>

#include "platform/ui/alert_view.h"

// The review prompt: counts the launches of this version and, on a launch more than fifteen
// days after this version's first one, from the sixteenth launch on, asks the user to rate the
// application unless they declined or rated already, and only when the network is reachable.
// The review page's address is a setting (`kReviewURLTemplateKey`, "APP_ID" standing for the
// store identifier). `appLaunched` may run on any thread: the prompt itself is handed to the main
// run loop. Answers are taken on the main thread.
class SMReviewMe : public platform::ui::AlertViewDelegate,
                   public std::enable_shared_from_this<SMReviewMe> {
  public:
    static constexpr const char* kCurrentVersionKey = "kAppiraterCurrentVersion";
    static constexpr const char* kLaunchDateKey = "kAppiraterLaunchDate";
    static constexpr const char* kLaunchCountKey = "kAppiraterLaunchCount";
    static constexpr const char* kDeclinedToRateKey = "kAppiraterDeclinedToRate";
    static constexpr const char* kRatedCurrentVersionKey = "kAppiraterRatedCurrentVersion";
    static constexpr const char* kReviewURLTemplateKey = "review_page_url_template";
    static constexpr const char* kDefaultReviewURLTemplate =
        "https://quenta.example/review?id=APP_ID";
    static constexpr const char* kAppStoreIDKey = "itunesAppStoreID";
    static constexpr const char* kDefaultAppStoreID = "0";
    static constexpr const char* kAppName = "Quenta";
    static constexpr double kSecondsUntilPrompt = 1296000;
    static constexpr long kLaunchesUntilPrompt = 15;
    static constexpr const char* kTitleFormat = "Rate %@";
    static constexpr const char* kMessageFormat =
        "If you enjoy using %@, would you mind taking a moment to rate it? It won't take more "
        "than a minute. Thanks for your support!";
    static constexpr const char* kNoThanks = "No, Thanks";
    static constexpr const char* kRemindLater = "Remind me later";
    static constexpr const char* kUnreachableLog =
        "Error. Could not recover network reachability flags";

    static std::shared_ptr<SMReviewMe> make() {
        return std::shared_ptr<SMReviewMe>(new SMReviewMe);
    }
    // Counts this launch and, when it is time, hands the prompt to the main run loop.
    void appLaunched();
    // The prompt last shown, if any.
    const std::shared_ptr<platform::ui::AlertView>& prompt() const { return prompt_; }
    // The review page of the store, from the address setting.
    static std::string reviewURL();

    void alertView(platform::ui::AlertView& alert, int clickedButtonAtIndex) override;

  private:
    SMReviewMe() = default;
    bool connectedToNetwork() const;
    void showPrompt();

    std::shared_ptr<platform::ui::AlertView> prompt_;
};
