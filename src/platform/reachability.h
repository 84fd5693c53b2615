#pragma once

#include <string>

namespace platform {

// Whether the machine can reach the network at all, and a given host. The answers are taken at
// the time of the call and may block briefly (name resolution). Any thread.
class Reachability {
  public:
    virtual ~Reachability() = default;
    // An interface other than the loopback one is up and has an address.
    virtual bool networkAvailable() = 0;
    // `host` resolves to an IPv4 address that is the loopback or can be reached over an interface
    // that is up.
    virtual bool hostReachable(const std::string& host) = 0;
};

// The machine's own answers, from its interfaces and its resolver. Why an answer is negative
// goes to the log.
class SystemReachability final : public Reachability {
  public:
    bool networkAvailable() override;
    bool hostReachable(const std::string& host) override;
};

// Fixed answers, for tests.
class FixedReachability final : public Reachability {
  public:
    FixedReachability(bool network, bool host) : network_(network), host_(host) {}
    bool networkAvailable() override { return network_; }
    bool hostReachable(const std::string&) override { return host_; }
    void set(bool network, bool host) {
        network_ = network;
        host_ = host;
    }

  private:
    bool network_;
    bool host_;
};

}  // namespace platform
