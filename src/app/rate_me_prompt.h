#pragma once

#include <cstdint>
#include <memory>

#include "platform/http_client.h"
#include "platform/notification_center.h"
#include "platform/ui/alert_view.h"

// The rating prompt over the saved-activity count of SMRateMe: from the third save on, once a
// public web page answers (the rating page needs the network), it asks the user to rate this
// version unless they rated or declined it already; "Remind Me Later" leaves it to the next save.
// A new version forgets the earlier answers and the count. The page to try is a setting
// (`kCheckURLKey`); the rating page is the review prompt's. Made at launch; main thread only.
class SMRateMePrompt : public platform::ui::AlertViewDelegate,
                       public std::enable_shared_from_this<SMRateMePrompt> {
  public:
    static constexpr const char* kCurrentVersionKey = "currentVersion";
    static constexpr const char* kRatedVersionKey = "ratedVersionKey";
    static constexpr const char* kDeclinedVersionKey = "declinedVersionKey";
    static constexpr const char* kCheckURLKey = "rate_me_check_url";
    static constexpr const char* kDefaultCheckURL = "https://example.com/";
    static constexpr double kCheckTimeoutSeconds = 10;
    static constexpr std::int64_t kEventsBeforePrompt = 2;
    static constexpr const char* kNoThanks = "No, Thanks";
    static constexpr const char* kRateItNow = "Rate It Now";
    static constexpr const char* kRemindMeLater = "Remind Me Later";

    // Forgets the answers and the count of an earlier version, then listens for counted saves.
    static std::shared_ptr<SMRateMePrompt> make();

    // The prompt last shown, if any.
    const std::shared_ptr<platform::ui::AlertView>& prompt() const { return prompt_; }

    void alertView(platform::ui::AlertView& alert, int clickedButtonAtIndex) override;

  private:
    SMRateMePrompt() = default;
    void eventCounted(std::int64_t count);
    void networkChecked(const platform::HttpResult& result);

    platform::ObserverToken observer_;
    std::shared_ptr<platform::HttpExchange> check_;
    std::shared_ptr<platform::ui::AlertView> prompt_;
};
