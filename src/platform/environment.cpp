/*
 * Keeps the installed environment and the reset hooks in function-local statics guarded by one
 * mutex, so they exist on first use whatever the order of static setup. `install` runs the hooks
 * outside the lock and then swaps the environment in; `current` and `isInstalled` read it under
 * the same lock.
 */
#include "platform/environment.h"

#include <cassert>
#include <mutex>
#include <vector>

namespace platform {

namespace {

std::mutex& installMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<Environment>& installed() {
    static std::shared_ptr<Environment> environment;
    return environment;
}

std::vector<std::function<void()>>& resetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

}  // namespace

void Environment::install(std::shared_ptr<Environment> environment) {
    std::vector<std::function<void()>> hooks;
    {
        std::lock_guard lock(installMutex());
        // Run from a copy with the lock released, so a hook may call current() or addResetHook
        // without deadlocking the non-recursive mutex; the old environment is still installed
        // while they run.
        hooks = resetHooks();
    }
    for (const auto& hook : hooks) hook();
    std::lock_guard lock(installMutex());
    installed() = std::move(environment);
}

Environment& Environment::current() {
    std::lock_guard lock(installMutex());
    // The reference is to the object the static pointer owns; a later install releases it, so it
    // must not be kept across one.
    assert(installed() && "no platform environment installed");
    return *installed();
}

bool Environment::isInstalled() {
    std::lock_guard lock(installMutex());
    return installed() != nullptr;
}

void Environment::addResetHook(std::function<void()> hook) {
    std::lock_guard lock(installMutex());
    resetHooks().push_back(std::move(hook));
}

std::string localizedString(const std::string& key) {
    const auto& localization = env().localization;
    // Without a localization table every key reads as empty text.
    return localization ? localization->text(key) : std::string();
}

}  // namespace platform
