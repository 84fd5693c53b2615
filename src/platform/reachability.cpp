/*
 * Answers reachability questions from the interface list and the resolver, freeing each list it
 * obtains before returning.
 */
#include "platform/reachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>

#include "platform/log.h"

namespace platform {

bool SystemReachability::networkAvailable() {
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) {
        log("Error. Could not recover network reachability flags");
        return false;
    }
    bool available = false;
    for (const ifaddrs* entry = interfaces; entry != nullptr && !available;
         entry = entry->ifa_next) {
        // An interface counts only when it is both up and running, is not the loopback, and has an
        // IPv4 or IPv6 address; the loop stops at the first such one.
        const bool up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
        const bool loopback = entry->ifa_flags & IFF_LOOPBACK;
        const bool addressed =
            entry->ifa_addr != nullptr &&
            (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
        available = up && !loopback && addressed;
    }
    ::freeifaddrs(interfaces);
    return available;
}

bool SystemReachability::hostReachable(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int status = ::getaddrinfo(host.c_str(), nullptr, &hints, &found); status != 0) {
        log(std::string("resolv: ") + ::gai_strerror(status));
        log("Error recovering IP address from host name");
        return false;
    }
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const bool loopback = (ntohl(address->sin_addr.s_addr) >> 24) == 127;
    ::freeaddrinfo(found);
    // Beyond the loopback, the answer is whether any interface is usable; the host itself is not
    // contacted.
    return loopback || networkAvailable();
}

}  // namespace platform
