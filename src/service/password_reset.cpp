/*
 * Sends the reset request and turns its reply into the texts of the alert to show.
 */
#include "service/password_reset.h"

#include <nlohmann/json.hpp>

#include "platform/environment.h"

std::optional<PasswordResetAlert> SMPasswordReset::alertForReply(const std::string& reply) {
    // Parsed without exceptions: malformed text, including the empty reply of a failed request,
    // comes back discarded and gives no alert.
    const auto document = nlohmann::json::parse(reply, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    const auto code = document.find("responseCode");
    if (code == document.end() || !code->is_number_integer()) return std::nullopt;
    return PasswordResetAlert{
        platform::localizedString(kPasswordResetTitleKey),
        platform::localizedString(code->get<std::int64_t>() == 1 ? kPasswordResetSuccessKey
                                                                 : kPasswordResetFailureKey),
        platform::localizedString(kPasswordResetButtonKey)};
}

std::optional<PasswordResetAlert> SMPasswordReset::requestReset(const std::string& profileJson,
                                                                const SMJSONComms& comms) {
    return alertForReply(comms.sendJSONMessageWithService(kPasswordResetResource, profileJson));
}
