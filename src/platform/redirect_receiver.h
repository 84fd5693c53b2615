#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/run_loop.h"
#include "platform/form_encoding.h"
#include "platform/form_encoding.h"

namespace platform {

// Receives the redirect a sign-in in the user's browser ends with, the way a program on the
// user's own machine takes it: a listener on 127.0.0.1 at a free port. The first GET of `path`
// hands its query items to `received` on the thread that drives `loop` and shows the browser
// `pageText`; other requests get 404. Only the loopback interface listens, so no other machine
// can complete a sign-in. The listener runs on its own thread from `start` until destruction;
// `received` is never called after destruction. Main thread.
class RedirectReceiver {
  public:
    using Received = std::function<void(QueryItems)>;

    RedirectReceiver(std::shared_ptr<RunLoop> loop, std::string path, std::string pageText,
                     Received received);
    ~RedirectReceiver();
    RedirectReceiver(const RedirectReceiver&) = delete;
    RedirectReceiver& operator=(const RedirectReceiver&) = delete;

    // False, with the reason, when no port could be had.
    bool start(std::string& error);
    // "http://127.0.0.1:PORT/path", once started.
    std::string redirectUri() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
