#pragma once

#include <gtest/gtest.h>

#include "data/profile_dao.h"
#include "local_http_server.h"
#include "platform/test_environment.h"
#include "platform/ui/application.h"
#include "sharing/social_connect.h"
#include "sharing/twitter_connect.h"
#include "social_network_servers.h"
#include "voice/profile_preference.h"

namespace testing_support {

// A store with one profile, the social networks on local servers, and the sign-ins as a user
// makes them: the page opens in the browser, the browser follows it back to the program.
class SharingFixture : public ::testing::Test {
  protected:
    SharingFixture() {
        SMProfileDAO().createProfileWithError();
        SMProfileDAO().saveUpdates();
        twitterServer.useForTwitter();
        graphServer.useForFacebook();
    }

    platform::Defaults& defaults() { return *environment.environment().defaults; }
    void setPreference(const std::string& name, const std::string& value) {
        ASSERT_TRUE(voice::setCurrentProfilePreference(name, value));
    }
    bool pump(const std::function<bool()>& done) { return pumpUntil(environment.loop(), done); }
    // Lets every exchange under way end and its completion run.
    void settle() {
        for (int i = 0; i < 50; ++i) {
            pumpUntil(
                environment.loop(), [] { return false; }, 0.01);
        }
    }
    std::string lastOpenedURL() const {
        const auto& opened = platform::ui::Application::shared().openedURLs();
        return opened.empty() ? std::string() : opened.back();
    }

    void signInToTwitter() {
        auto& twitter = TwitterConnect::shared();
        ASSERT_FALSE(twitter.connectToTwitter(nullptr));
        ASSERT_TRUE(pump([&] {
            return lastOpenedURL().find("/oauth/authorize") != std::string::npos;
        })) << twitter.lastError();
        followSignInPage(lastOpenedURL());
        ASSERT_TRUE(pump([&] { return twitter.isTwitterUserConnected(); })) << twitter.lastError();
    }
    void signInToFacebook() {
        auto& facebook = SocialConnect::shared();
        ASSERT_FALSE(facebook.connectToFacebook());
        ASSERT_NE(lastOpenedURL().find("/dialog/oauth"), std::string::npos);
        followSignInPage(lastOpenedURL());
        ASSERT_TRUE(pump([&] { return facebook.isFacebookUserConnected(); }))
            << facebook.lastError();
    }

    platform::TestEnvironment environment;
    OAuth1Server twitterServer;
    OAuth2GraphServer graphServer;
};

}  // namespace testing_support
