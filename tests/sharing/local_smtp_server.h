#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A mail server on 127.0.0.1 that speaks just enough SMTP to take messages: greeting, EHLO with
// AUTH PLAIN, MAIL FROM, RCPT TO, DATA and QUIT. It keeps each message with its envelope.
class LocalSmtpServer {
  public:
    struct Message {
        std::string from;
        std::vector<std::string> recipients;
        std::string data;            // as received, without the ending dot line
        std::string authentication;  // the decoded AUTH PLAIN text, empty without
    };

    LocalSmtpServer();
    ~LocalSmtpServer();
    std::string url() const { return "smtp://127.0.0.1:" + std::to_string(port_); }
    std::vector<Message> messages() const;

  private:
    void serve(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Message> messages_;
};

}  // namespace testing_support
