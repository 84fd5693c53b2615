#pragma once

#include <optional>
#include <string>

#include "service/json_comms.h"

// The password-reset request of the profile screen: the profile's JSON form goes to the API's
// reset resource; the reply decides which message the user sees.
struct PasswordResetAlert {
    std::string title;
    std::string message;
    std::string button;
};

inline constexpr const char* kPasswordResetTitleKey = "signin.passwordreset.title";
inline constexpr const char* kPasswordResetSuccessKey = "signin.passwordreset.successMessage";
inline constexpr const char* kPasswordResetFailureKey = "signin.passwordreset.failureMessage";
inline constexpr const char* kPasswordResetButtonKey = "signin.passwordreset.buttonTitle";

class SMPasswordReset {
  public:
    // The alert for a reply: success for "responseCode" 1, failure for any other code, nothing
    // when the reply is not a JSON object with an integer "responseCode".
    static std::optional<PasswordResetAlert> alertForReply(const std::string& reply);
    // Sends `profileJson` through `comms` without authentication (blocking) and gives the alert
    // to show.
    static std::optional<PasswordResetAlert> requestReset(const std::string& profileJson,
                                                          const SMJSONComms& comms = SMJSONComms());
};
