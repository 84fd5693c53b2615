#include "platform/ui/ui_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <future>

#include "platform/test_environment.h"

namespace {

using platform::ui::UiServer;

// An IPv4 address of this machine that is not loopback, if it has one.
std::optional<std::string> outsideAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return std::nullopt;
    std::optional<std::string> found;
    for (auto* entry = list; entry && !found; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text,
                  sizeof text);
        if (std::string(text).rfind("127.", 0) != 0) found = text;
    }
    freeifaddrs(list);
    return found;
}

class UiServerTest : public ::testing::Test {
  protected:
    platform::TestEnvironment environment;
    std::vector<nlohmann::json> actions;

    std::unique_ptr<UiServer> start(const std::string& host) {
        auto server = std::make_unique<UiServer>(
            environment.loop(), platform::ui::UiServerOptions{host, 0, {}},
            [this](const nlohmann::json& action) {
                actions.push_back(action);
                return nlohmann::json{{"ok", action.contains("good")}};
            });
        std::string error;
        EXPECT_TRUE(server->start(error)) << error;
        return server;
    }

    // Sends a request from another thread while this one runs the loop, as the program's main
    // thread would.
    int request(const std::string& host, int port, const std::string& method,
                const std::string& path, const std::string& body = "") {
        auto answer = std::async(std::launch::async, [=] {
            httplib::Client client(host, port);
            client.set_connection_timeout(2);
            auto result =
                method == "GET" ? client.Get(path) : client.Post(path, body, "application/json");
            return result ? result->status : -1;
        });
        while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
            environment.loop().runUntilIdle();
        }
        return answer.get();
    }
};

TEST_F(UiServerTest, OnLoopbackNoTokenIsNeededAndActionsRunOnTheLoop) {
    auto server = start("127.0.0.1");
    EXPECT_FALSE(server->requiresToken());
    server->publish({{"screen", 1}});
    EXPECT_EQ(request("127.0.0.1", server->port(), "GET", "/state"), 200);
    EXPECT_EQ(request("127.0.0.1", server->port(), "POST", "/action", R"({"good":1})"), 200);
    EXPECT_EQ(request("127.0.0.1", server->port(), "POST", "/action", R"({"bad":1})"), 409);
    EXPECT_EQ(request("127.0.0.1", server->port(), "POST", "/action", "not json"), 400);
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_TRUE(actions[0].contains("good"));
}

TEST_F(UiServerTest, OnAnyOtherAddressEveryRequestNeedsThePerLaunchToken) {
    const auto address = outsideAddress();
    if (!address) GTEST_SKIP() << "this machine has no address other than loopback";
    auto server = start("0.0.0.0");
    ASSERT_TRUE(server->requiresToken());
    EXPECT_EQ(server->token().size(), 32u);
    EXPECT_NE(server->url().find("?token=" + server->token()), std::string::npos);
    const int port = server->port();
    EXPECT_EQ(request(*address, port, "GET", "/state"), 403);
    EXPECT_EQ(request(*address, port, "POST", "/action", R"({"good":1})"), 403);
    EXPECT_EQ(request(*address, port, "GET", "/state?token=" + std::string(32, '0')), 403);
    EXPECT_EQ(request("127.0.0.1", port, "GET", "/state"), 403);
    EXPECT_EQ(request(*address, port, "GET", "/state?token=" + server->token()), 200);
    EXPECT_TRUE(actions.empty());
}

TEST_F(UiServerTest, EachLaunchGetsItsOwnToken) {
    auto first = start("0.0.0.0");
    auto second = start("0.0.0.0");
    EXPECT_NE(first->token(), second->token());
}

TEST(UiServerHostTest, LoopbackHosts) {
    for (const auto* host : {"127.0.0.1", "127.1.2.3", "localhost", "::1"})
        EXPECT_TRUE(UiServer::isLoopbackHost(host)) << host;
    for (const auto* host : {"0.0.0.0", "192.168.1.4", "::", "example.org"})
        EXPECT_FALSE(UiServer::isLoopbackHost(host)) << host;
}

}  // namespace
