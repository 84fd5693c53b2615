#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/smtp_client.h"

// E-mail announcements. On a phone the system's mail composer took the message; here the user's
// own mail program does, through a `mailto:` link the browser opens, or, when the user has set a
// mail server (sharing_settings.h), Quenta sends the message itself over SMTP with TLS. Main
// thread only.
namespace sharing {

// At least one of the three address preferences holds more than one character.
bool isEmailSharingSetUp();
// The address preferences longer than five characters, in the order 1, 2, 3.
std::vector<std::string> emailRecipients();
// "mailto:" with the recipients and the body; the subject stays empty.
std::string mailtoUrl(const std::vector<std::string>& recipients, const std::string& body);

}  // namespace sharing

// The e-mail of a workout link, offered when "SHOW_EMAIL_SCREEN" is posted (the launch screen
// observes it): the user's mail program through the browser, or the user's mail server, whose
// outcome is shown. One per environment.
class SMEmailSharing {
  public:
    static SMEmailSharing& shared();
    void offer(const std::string& link);

  private:
    void sendOverSmtp(const std::string& server, const std::vector<std::string>& recipients,
                      const std::string& body);

    std::shared_ptr<platform::MailDelivery> delivery_;
};
