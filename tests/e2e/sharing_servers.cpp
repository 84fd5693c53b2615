// The training-log service, Twitter and Facebook as local servers (those of the sharing tests)
// for the sharing browser flow, which drives the real application against them.
//
//   sharing_servers --data-dir DIRECTORY
//
// Points the settings in DIRECTORY at the servers, prints "The sharing servers' report is at URL"
// and serves until killed. URL answers what the servers were sent, as JSON: the operations of the
// service, the status updates, the graph posts and every problem the servers found.
#include <csignal>
#include <iostream>
#include <nlohmann/json.hpp>

#include "fake_training_log_service.h"
#include "platform/defaults.h"
#include "platform/environment.h"
#include "service/service_settings.h"
#include "social_network_servers.h"

namespace {

using nlohmann::json;
using testing_support::CannedReply;

json report(const testing_support::FakeTrainingLogService& service,
            const testing_support::OAuth1Server& twitter,
            const testing_support::OAuth2GraphServer& facebook) {
    json operations = json::array();
    for (const auto& call : service.calls()) operations.push_back(call.operation);
    json problems = service.problems();
    for (const auto& problem : twitter.problems()) problems.push_back(problem);
    for (const auto& problem : facebook.problems()) problems.push_back(problem);
    return {{"operations", operations},
            {"statuses", twitter.statuses()},
            {"posts", facebook.posts()},
            {"problems", problems}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--data-dir") {
        std::cerr << "usage: sharing_servers --data-dir DIRECTORY\n";
        return 2;
    }
    const std::filesystem::path dataDirectory = argv[2];
    std::filesystem::create_directories(dataDirectory);
    // Only the settings are needed to point the application at the servers.
    auto environment = std::make_shared<platform::Environment>();
    environment->dataDirectory = dataDirectory;
    environment->defaults = std::make_shared<platform::Defaults>(dataDirectory / "defaults.json");
    platform::Environment::install(environment);

    testing_support::FakeTrainingLogService service{"runner", "secret"};
    testing_support::OAuth1Server twitter;
    testing_support::OAuth2GraphServer facebook;
    environment->defaults->setString(kServiceEndpointKey, service.url());
    twitter.useForTwitter();
    facebook.useForFacebook();
    environment->defaults->synchronize();

    testing_support::LocalHttpServer reporter([&](const testing_support::ReceivedRequest&) {
        return CannedReply{200, report(service, twitter, facebook).dump(), "application/json"};
    });
    std::cout << "The sharing servers' report is at " << reporter.url() << "\n" << std::flush;

    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    int signal = 0;
    sigwait(&stop, &signal);
    return 0;
}
