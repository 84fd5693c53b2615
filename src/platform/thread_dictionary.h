#pragma once

#include <any>
#include <map>
#include <string>

namespace platform {

// Values kept per thread, such as the thread's object-store context or its name. Each thread
// sees only its own dictionary; it lives as long as the thread.
class ThreadDictionary {
public:
    static std::map<std::string, std::any>& current();

    static void setThreadName(const std::string& name);
    static std::string threadName();
};

}  // namespace platform
