#pragma once

#include "platform/environment.h"

// Process-wide state of type T that goes back to T{} whenever an environment is installed, so
// that nothing one test registered leaks into the next. Main thread.
template <typename T>
T& perEnvironmentState() {
    static T* const instance = [] {
        auto* created = new T();
        platform::Environment::addResetHook([created] { *created = T(); });
        return created;
    }();
    return *instance;
}
