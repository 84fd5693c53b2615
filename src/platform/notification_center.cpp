/*
 * Each observer is a shared Registration record held both by the centre's list and by its token.
 * post copies the matching records under the lock and calls their handlers outside it, which is
 * what lets handlers post, add or remove. The token clears the record's atomic active flag before
 * removal, so a removed observer is not called later in the same post. Tokens reach the centre
 * only through a weak reference.
 */
#include "platform/notification_center.h"

#include <algorithm>

namespace platform {

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept {
    if (this != &other) {
        // Ends this token's current observation before taking over the other's.
        reset();
        registration_ = std::move(other.registration_);
    }
    return *this;
}

void ObserverToken::reset() {
    if (!registration_) return;
    registration_->active = false;
    // Removal is skipped when the centre no longer exists; the cleared flag is then all that
    // matters.
    if (auto center = registration_->center.lock()) center->remove(registration_.get());
    registration_.reset();
}

bool ObserverToken::isActive() const { return registration_ && registration_->active; }

ObserverToken NotificationCenter::addObserver(std::string name, Handler handler) {
    auto registration = std::make_shared<ObserverToken::Registration>();
    registration->name = std::move(name);
    registration->handler = std::move(handler);
    registration->center = weak_from_this();
    std::lock_guard lock(mutex_);
    observers_.push_back(registration);
    return ObserverToken(std::move(registration));
}

void NotificationCenter::post(const std::string& name, std::any object) {
    std::vector<std::shared_ptr<ObserverToken::Registration>> receivers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& registration : observers_) {
            // An empty observer name matches every notification.
            if (registration->name.empty() || registration->name == name) receivers.push_back(registration);
        }
    }
    const Notification notification{name, std::move(object)};
    for (const auto& registration : receivers) {
        if (registration->active) registration->handler(notification);
    }
}

void NotificationCenter::remove(const ObserverToken::Registration* registration) {
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [registration](const auto& entry) { return entry.get() == registration; });
}

}  // namespace platform
