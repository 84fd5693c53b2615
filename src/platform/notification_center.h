#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct Notification {
    std::string name;
    std::any object;  // empty when the poster sent none
};

class NotificationCenter;

// Keeps an observation alive; destroying (or resetting) the token unsubscribes. A token may
// outlive its centre: it then does nothing.
class ObserverToken {
public:
    ObserverToken() = default;
    ObserverToken(ObserverToken&&) noexcept = default;
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;
    ~ObserverToken() { reset(); }

    void reset();
    bool isActive() const;

private:
    friend class NotificationCenter;
    struct Registration;
    explicit ObserverToken(std::shared_ptr<Registration> registration)
        : registration_(std::move(registration)) {}
    std::shared_ptr<Registration> registration_;
};

// Named notifications delivered synchronously on the posting thread, to the observers of that
// name in the order they registered. A handler may post (the nested post is delivered before the
// outer one goes on), add observers (they hear the next post, not the current one) and remove
// observers (a removed observer that has not been called yet in this post is not called).
// Create it with std::make_shared: tokens find their centre through a weak reference.
class NotificationCenter : public std::enable_shared_from_this<NotificationCenter> {
public:
    using Handler = std::function<void(const Notification&)>;

    // An empty name observes every notification.
    [[nodiscard]] ObserverToken addObserver(std::string name, Handler handler);
    void post(const std::string& name, std::any object = {});

private:
    friend class ObserverToken;
    void remove(const ObserverToken::Registration* registration);

    std::mutex mutex_;
    std::vector<std::shared_ptr<ObserverToken::Registration>> observers_;
};

struct ObserverToken::Registration {
    std::string name;
    NotificationCenter::Handler handler;
    std::weak_ptr<NotificationCenter> center;
    std::atomic<bool> active = true;
};

}  // namespace platform
