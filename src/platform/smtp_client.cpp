/*
 * Sends one plain-text message over SMTP with libcurl, either blocking in sendMail or on a
 * background thread through MailDelivery. sendMail rejects unknown schemes and empty recipient
 * lists, then configures one curl handle: certificate checks, required TLS for plain SMTP to any
 * host that is not loopback, a timeout and optional credentials. The text built by mailText is
 * streamed to curl through readBody. MailDelivery posts the outcome back to a run loop and uses a
 * shared flag to drop it once its handle is gone.
 */
#include "platform/smtp_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <ctime>

#include "platform/url.h"

namespace platform {

namespace {

// The whole message text and how much of it curl has already taken; readBody advances `sent` until
// it reaches the end of `text`.
struct Upload {
    std::string text;
    std::size_t sent = 0;
};

// Copies as much of the rest as fits in curl's buffer of size*count bytes; returning 0 once
// everything is sent tells curl the upload is done. A 10000-byte text read through a 4096-byte
// buffer goes out as 4096, 4096, 1808, then 0.
size_t readBody(char* buffer, size_t size, size_t count, void* context) {
    auto* upload = static_cast<Upload*>(context);
    const std::size_t n = std::min(size * count, upload->text.size() - upload->sent);
    std::copy_n(upload->text.data() + upload->sent, n, buffer);
    upload->sent += n;
    return n;
}

std::string hostOf(const std::string& url) {
    const auto start = url.find("://");
    if (start == std::string::npos) return {};
    std::string rest = url.substr(start + 3);
    rest = rest.substr(0, rest.find('/'));
    if (!rest.empty() && rest.front() == '[') return rest.substr(0, rest.find(']') + 1);
    return rest.substr(0, rest.find(':'));
}

// A header line cannot be allowed to start another header.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// "a\nb\r\nc" becomes "a\r\nb\r\nc": only a bare '\n' gets a '\r' before it, and a lone '\r' is
// left unchanged.
std::string withCrlf(const std::string& body) {
    std::string text;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\n' && (i == 0 || body[i - 1] != '\r')) text += '\r';
        text += body[i];
    }
    return text;
}

// gmtime_r fills a caller-owned tm rather than gmtime's shared static one, so concurrent
// deliveries on different threads do not overwrite each other's time.
std::string rfc5322Date() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &utc);
    return text;
}

}  // namespace

// Recipients are joined with ", "; the empty line after the last header separates headers from the
// body, and the body always gets a closing CRLF.
std::string mailText(const MailMessage& message, const std::string& date) {
    std::string recipients;
    for (const auto& address : message.to) {
        if (!recipients.empty()) recipients += ", ";
        recipients += oneLine(address);
    }
    return "Date: " + date + "\r\nFrom: " + oneLine(message.from) + "\r\nTo: " + recipients +
           "\r\nSubject: " + oneLine(message.subject) +
           "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
           "Content-Transfer-Encoding: 8bit\r\n\r\n" +
           withCrlf(message.body) + "\r\n";
}

std::optional<Error> sendMail(const SmtpServer& server, const MailMessage& message) {
    const bool implicitTls = server.url.rfind("smtps://", 0) == 0;
    if (!implicitTls && server.url.rfind("smtp://", 0) != 0)
        return Error{kSmtpErrorDomain, kSmtpNeedsTlsCode, "the mail server is not an smtp address"};
    if (message.to.empty())
        return Error{kSmtpErrorDomain, CURLE_SEND_ERROR, "the message has no recipient"};
    // The unique_ptr runs curl_easy_cleanup on every return below, including the failure paths.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) return Error{kSmtpErrorDomain, CURLE_FAILED_INIT, "cannot start a transfer"};
    CURL* handle = curl.get();
    // curl writes a detailed failure message here; it must stay valid until curl_easy_perform
    // returns, which a local array does.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_URL, server.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps curl from using signals for its timeout, which matters when this runs on a background
    // thread.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // Another machine gets nothing in the clear: plain SMTP must turn into TLS first.
    if (!implicitTls && !isLoopbackHost(hostOf(server.url)))
        curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // Truncated to whole milliseconds: 60 becomes 60000, 0.5 becomes 500.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(server.timeoutSeconds * 1000));
    if (server.credentials) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, server.credentials->username.c_str());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, server.credentials->password.c_str());
    }
    // curl copies string options, so the temporary built here may die at the end of the statement.
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, ("<" + oneLine(message.from) + ">").c_str());
    // The list must survive until curl_easy_perform returns; it is freed right after.
    curl_slist* recipients = nullptr;
    for (const auto& address : message.to)
        recipients = curl_slist_append(recipients, ("<" + oneLine(address) + ">").c_str());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients);
    // The Date header is taken at the moment of sending.
    Upload upload{mailText(message, rfc5322Date())};
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, &readBody);
    curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    const CURLcode code = curl_easy_perform(handle);
    curl_slist_free_all(recipients);
    if (code == CURLE_OK) return std::nullopt;
    // Falls back to curl's generic text for the code when the error buffer stayed empty.
    return Error{kSmtpErrorDomain, code, errorText[0] ? errorText : curl_easy_strerror(code)};
}

// The thread captures its own copies of server and message and only the alive flag, never the
// delivery, so it touches nothing that the destructor frees.
std::shared_ptr<MailDelivery> MailDelivery::start(SmtpServer server, MailMessage message,
                                                  std::shared_ptr<RunLoop> loop, Done done) {
    std::shared_ptr<MailDelivery> delivery(new MailDelivery());
    delivery->thread_ =
        BackgroundThread::start("mail", [server = std::move(server), message = std::move(message),
                                         loop, done = std::move(done), alive = delivery->alive_]() {
            auto outcome = sendMail(server, message);
            loop->post([alive, done, outcome = std::move(outcome)] {
                if (*alive) done(outcome);
            });
        });
    return delivery;
}

// Clearing the flag first drops a result already posted to the loop; join then waits for the
// exchange, up to the server's timeout.
MailDelivery::~MailDelivery() {
    *alive_ = false;
    if (thread_) thread_->join();
}

}  // namespace platform
