/*
 * Runs a minimal SMTP server on the loopback interface for tests. The constructor binds a
 * system-chosen port and starts one thread that accepts connections and serves them one after
 * another. serve reads CRLF-terminated commands through Connection and fills a Message from AUTH
 * PLAIN, MAIL FROM, RCPT TO and DATA; it appends the message under mutex_ once DATA ends.
 * messages() copies the list under the same lock, and the destructor shuts the listener down to
 * wake the blocked accept before joining the thread.
 */
#include "local_smtp_server.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/crypto.h"

namespace testing_support {

namespace {

// Owns one accepted socket and closes it when destroyed. buffer_ keeps the bytes received beyond
// the last line handed out.
class Connection {
  public:
    explicit Connection(int fd) : fd_(fd) {}
    ~Connection() { ::close(fd_); }
    void send(const std::string& line) {
        // MSG_NOSIGNAL keeps a write to a peer that has closed from raising SIGPIPE, and the send
        // result is ignored.
        const std::string text = line + "\r\n";
        (void)::send(fd_, text.data(), text.size(), MSG_NOSIGNAL);
    }
    // The next line without its CRLF; false when the peer has gone.
    bool readLine(std::string& line) {
        for (;;) {
            // A line already in the buffer is returned before any new read, so several commands
            // arriving in one recv are handed out one by one.
            if (const auto end = buffer_.find("\r\n"); end != std::string::npos) {
                line = buffer_.substr(0, end);
                buffer_.erase(0, end + 2);
                return true;
            }
            char chunk[4096];
            const auto n = ::recv(fd_, chunk, sizeof chunk, 0);
            // Zero means the peer closed and a negative value means an error; either one ends the
            // conversation.
            if (n <= 0) return false;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

  private:
    int fd_;
    std::string buffer_;
};

// Only the text side is uppercased before comparing, so the prefix must be written in uppercase.
// For example, "ehlo host" matches "EHLO".
bool startsWith(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

std::string between(const std::string& text, char open, char close) {
    const auto start = text.find(open);
    const auto end = text.find(close, start);
    return start == std::string::npos || end == std::string::npos
               ? std::string()
               : text.substr(start + 1, end - start - 1);
}

}  // namespace

LocalSmtpServer::LocalSmtpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, so the system picks a free one, which getsockname
    // then reads back into port_.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    // Connections are served one at a time on this thread, and a second client waits in the
    // backlog of 4 until the first one finishes.
    thread_ = std::thread([this] {
        while (!stopping_) {
            const int connection = ::accept(listener_, nullptr, nullptr);
            // accept fails once the destructor has shut the listener down, and that ends the
            // thread.
            if (connection < 0) return;
            serve(connection);
        }
    });
}

LocalSmtpServer::~LocalSmtpServer() {
    // stopping_ is set before the shutdown, so the loop does not accept again after a wake-up.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
}

std::vector<LocalSmtpServer::Message> LocalSmtpServer::messages() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, so the caller can read it while the server thread keeps appending.
    return messages_;
}

void LocalSmtpServer::serve(int fd) {
    Connection connection(fd);
    connection.send("220 localhost test mail server");
    Message message;
    std::string line;
    while (connection.readLine(line)) {
        if (startsWith(line, "EHLO")) {
            connection.send("250-localhost");
            connection.send("250 AUTH PLAIN");
        } else if (startsWith(line, "HELO")) {
            connection.send("250 localhost");
        } else if (startsWith(line, "AUTH PLAIN")) {
            // "AUTH PLAIN " is 11 characters, and anything after it is the initial response.
            // Without one, the server sends an empty 334 challenge and takes the next line as the
            // response.
            std::string response = line.size() > 11 ? line.substr(11) : "";
            if (response.empty()) {
                connection.send("334 ");
                if (!connection.readLine(response)) return;
            }
            const auto decoded = platform::crypto::base64Decode(response);
            // A response that is not valid base64 leaves authentication empty, yet the login is
            // still accepted.
            message.authentication = decoded ? std::string(decoded->begin(), decoded->end()) : "";
            connection.send("235 accepted");
        } else if (startsWith(line, "MAIL FROM:")) {
            message.from = between(line, '<', '>');
            connection.send("250 sender ok");
        } else if (startsWith(line, "RCPT TO:")) {
            message.recipients.push_back(between(line, '<', '>'));
            connection.send("250 recipient ok");
        } else if (startsWith(line, "DATA")) {
            // Lines are collected with LF endings until the lone dot. If the connection drops, the
            // loop also ends and the partial message is still stored.
            connection.send("354 go ahead");
            while (connection.readLine(line) && line != ".") message.data += line + "\n";
            {
                std::lock_guard lock(mutex_);
                messages_.push_back(message);
            }
            // The reset gives the next message on the same connection a fresh envelope and an
            // empty authentication.
            message = Message{};
            connection.send("250 queued");
        } else if (startsWith(line, "QUIT")) {
            connection.send("221 bye");
            return;
        } else {
            connection.send("502 not here");
        }
    }
}

}  // namespace testing_support
