/*
 * Decides where e-mail announcements go, using the current profile's three address preferences.
 * Two length thresholds apply: two characters make sharing count as set up, and six make an
 * address a recipient. offer fills the post template with the link and sends it over SMTP when a
 * server is configured. Otherwise it opens a mailto link and shows an alert if the browser refuses
 * it. One instance per environment keeps the running delivery.
 */
#include "sharing/email_sharing.h"

#include "data/password_cipher.h"
#include "data/sm_defaults.h"
#include "forms/ui_alerts.h"
#include "platform/environment.h"
#include "platform/log.h"
#include "platform/text_template.h"
#include "platform/ui/application.h"
#include "platform/form_encoding.h"
#include "platform/url.h"
#include "service/per_environment.h"
#include "sharing/sharing_keys.h"
#include "sharing/sharing_settings.h"
#include "voice/profile_preference.h"

namespace sharing {

namespace {

// An address such as "ab" makes e-mail sharing count as set up but is never sent to, so
// isEmailSharingSetUp can be true while emailRecipients is empty.
constexpr std::size_t kShortestSetUpAddress = 2;
constexpr std::size_t kShortestRecipient = 6;
constexpr const char* kAddressPreferences[] = {SMDefaults::kEmailSharingAddress1,
                                               SMDefaults::kEmailSharingAddress2,
                                               SMDefaults::kEmailSharingAddress3};

std::vector<std::string> addressesOfAtLeast(std::size_t length) {
    std::vector<std::string> addresses;
    for (const char* name : kAddressPreferences) {
        // A missing preference reads as empty and is always skipped.
        auto value = voice::currentProfilePreference(name).value_or("");
        if (value.size() >= length) addresses.push_back(std::move(value));
    }
    return addresses;
}

}  // namespace

bool isEmailSharingSetUp() {
    return !addressesOfAtLeast(kShortestSetUpAddress).empty();
}

std::vector<std::string> emailRecipients() {
    return addressesOfAtLeast(kShortestRecipient);
}

std::string mailtoUrl(const std::vector<std::string>& recipients, const std::string& body) {
    std::string url = "mailto:";
    for (std::size_t i = 0; i < recipients.size(); ++i) {
        // Addresses are comma-separated and each is percent-encoded, so characters such as '&' or
        // '?' cannot break the URL.
        if (i > 0) url += ',';
        url += platform::percentEncode(recipients[i]);
    }
    // The body is the only query parameter; with no recipients the URL starts "mailto:?body=".
    return url + "?" + platform::formEncode({{"body", body}});
}

}  // namespace sharing

SMEmailSharing& SMEmailSharing::shared() {
    auto& instance = perEnvironmentState<std::shared_ptr<SMEmailSharing>>();
    // Created lazily on the first call in each environment.
    if (!instance) instance = std::make_shared<SMEmailSharing>();
    return *instance;
}

void SMEmailSharing::offer(const std::string& link) {
    const auto recipients = sharing::emailRecipients();
    const std::string body = platform::fillTemplate(sharing::kFacebookPostTemplate, link);
    // A configured server takes precedence, and no mailto link is tried.
    if (const auto server = sharing::optionalSetting(sharing::kSmtpServerUrlKey)) {
        sendOverSmtp(*server, recipients, body);
        return;
    }
    if (!platform::ui::Application::shared().openURL(sharing::mailtoUrl(recipients, body))) {
        SMUIAlerts::showAlertWithTitle(sharing::kMessageTitle, sharing::kSetUpMailMessage,
                                       sharing::kOkButton);
    }
}

void SMEmailSharing::sendOverSmtp(const std::string& server,
                                  const std::vector<std::string>& recipients,
                                  const std::string& body) {
    platform::SmtpServer smtp;
    smtp.url = server;
    const auto username = sharing::optionalSetting(sharing::kSmtpUsernameKey);
    // Credentials are sent only when a username is set. The stored password is sealed, and a
    // missing or undecryptable one becomes empty.
    if (username) {
        const auto sealed = sharing::optionalSetting(sharing::kSmtpPasswordKey);
        smtp.credentials = platform::HttpCredentials{
            *username, sealed ? data::decryptPassword(*sealed).value_or("") : ""};
    }
    platform::MailMessage message;
    // The sender falls back to the username, then to an empty address.
    message.from =
        sharing::optionalSetting(sharing::kSmtpFromAddressKey).value_or(username.value_or(""));
    message.to = recipients;
    message.body = body;
    // delivery_ keeps the running delivery, and a later offer replaces it. The callback captures
    // nothing of this, logs any error, and shows an alert either way.
    delivery_ = platform::MailDelivery::start(
        std::move(smtp), std::move(message), platform::env().runLoop,
        [](std::optional<platform::Error> error) {
            if (error) platform::log("E-mail not sent: " + error->description);
            SMUIAlerts::showAlertWithTitle(
                sharing::kMailStatusTitle,
                error ? sharing::kMailFailedResult : sharing::kMailSentResult,
                sharing::kOkUpperButton);
        });
}
