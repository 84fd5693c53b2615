#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/background_thread.h"
#include "platform/error.h"
#include "platform/http_client.h"
#include "platform/run_loop.h"

namespace platform {

inline constexpr const char* kSmtpErrorDomain = "platform.smtp";
// A server address that would carry the account or the message in the clear to another machine.
inline constexpr int kSmtpNeedsTlsCode = 1;

struct SmtpServer {
    // "smtps://host[:port]" (TLS from the start), or "smtp://host[:port]", which must switch to
    // TLS before anything is sent unless the host is this machine.
    std::string url;
    std::optional<HttpCredentials> credentials;
    double timeoutSeconds = 60;
};

struct MailMessage {
    std::string from;
    std::vector<std::string> to;
    std::string subject;
    std::string body;  // plain text
};

// The message as sent: headers and the body with CRLF line ends.
std::string mailText(const MailMessage& message, const std::string& date);

// Sends one message over SMTP with libcurl; server certificates are always checked. Blocks the
// calling thread; nothing when the server took the message.
std::optional<Error> sendMail(const SmtpServer& server, const MailMessage& message);

// The same on a thread of its own, the outcome handed to `done` on the thread that drives `loop`.
// Destroying the returned handle waits for the exchange; `done` is not called after that.
class MailDelivery {
  public:
    using Done = std::function<void(std::optional<Error>)>;
    static std::shared_ptr<MailDelivery> start(SmtpServer server, MailMessage message,
                                               std::shared_ptr<RunLoop> loop, Done done);
    ~MailDelivery();

  private:
    MailDelivery() = default;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<BackgroundThread> thread_;
};

}  // namespace platform
