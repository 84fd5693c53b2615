#pragma once

#include <string>

namespace platform {

// What a network operation reports when it fails: the domain that raised it, its code within
// that domain, and a description meant for people.
struct Error {
    std::string domain;
    long code = 0;
    std::string description;

    bool operator==(const Error&) const = default;
};

}  // namespace platform
