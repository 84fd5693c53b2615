/*
 * Tests the JSON service client and the password-reset helper built on it. For the client, it
 * checks how the URL is built from protocol, host, context and resource, and what the client posts
 * to a local plain or TLS server. It also checks when a Basic Authorization header is added, and
 * how status codes and transport failures turn into reply text and an error. For the helper, it
 * checks how a reply is mapped to an alert and where the reset request is sent. commsFor switches
 * a client to plain http at the server's port, since the default protocol is https. Every test
 * creates a TestEnvironment first, because a new client takes its default host from the
 * environment's defaults.
 */
#include <gtest/gtest.h>

#include "local_http_server.h"
#include "platform/crypto.h"
#include "platform/test_environment.h"
#include "service/json_comms.h"
#include "service/password_reset.h"
#include "service/service_settings.h"

using testing_support::CannedReply;
using testing_support::LocalHttpServer;
using testing_support::ReceivedRequest;

namespace {

TEST(JSONCommsTest, UrlJoinsProtocolHostContextAndResource) {
    platform::TestEnvironment environment;
    SMJSONComms comms;
    EXPECT_EQ(comms.urlForService("profileSync/passwordReset"),
              std::string("https://") + kDefaultApiHost +
                  "/remote/webresources/profileSync/passwordReset");
    comms.setContext("");
    comms.setHost("api.example.org");
    EXPECT_EQ(comms.urlForService("a/b"), "https://api.example.org/a/b");
    environment.environment().defaults->setString(kApiHostKey, "127.0.0.1:9");
    EXPECT_EQ(SMJSONComms().urlForService("x"), "https://127.0.0.1:9/remote/webresources/x");
}

class JSONCommsServerTest : public ::testing::Test {
  protected:
    // Returned by value; each call builds a new client with no credentials.
    SMJSONComms commsFor(const LocalHttpServer& server) {
        SMJSONComms comms;
        comms.setProtocol("http");
        comms.setHost("127.0.0.1:" + std::to_string(server.port()));
        return comms;
    }

    platform::TestEnvironment environment;
};

// Checks method, the context-prefixed path, the body and both JSON headers, and that no
// Authorization header is sent without credentials.
TEST_F(JSONCommsServerTest, PostsTheJsonWithItsHeadersAndReturnsTheReply) {
    LocalHttpServer server([](const ReceivedRequest&) {
        return CannedReply{200, "{\"ok\":true}", "application/json"};
    });
    std::optional<platform::Error> error;

    const auto reply = commsFor(server).sendJSONMessageWithService("profileSync/x",
                                                                   "{\"email\":\"a@b.c\"}", &error);

    EXPECT_EQ(reply, "{\"ok\":true}");
    EXPECT_FALSE(error);
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/remote/webresources/profileSync/x");
    EXPECT_EQ(received[0].body, "{\"email\":\"a@b.c\"}");
    EXPECT_EQ(received[0].header("Content-Type"), "application/json");
    EXPECT_EQ(received[0].header("Accept"), "application/json");
    EXPECT_EQ(received[0].header("Authorization"), "");
}

// An empty JSON string is posted as a POST with no body and Content-Length 0, not omitted.
TEST_F(JSONCommsServerTest, EmptyJsonSendsNoBody) {
    LocalHttpServer server([](const ReceivedRequest&) {
        return CannedReply{200, "", "application/json"};
    });
    std::optional<platform::Error> error;

    EXPECT_EQ(commsFor(server).sendJSONMessageWithService("r", "", &error), "");
    EXPECT_FALSE(error) << "an empty 200 reply is not an error";
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].body, "");
    EXPECT_EQ(server.received()[0].header("Content-Length"), "0");
}

TEST_F(JSONCommsServerTest, BasicAuthenticationOnlyWithBothUserAndPassword) {
    LocalHttpServer server([](const ReceivedRequest&) {
        return CannedReply{200, "{}", "application/json"};
    });
    struct Case {
        const char* user;
        const char* password;
        std::string expectedHeader;
    };
    const std::string both =
        "Basic " + platform::crypto::base64Encode(platform::crypto::bytesOf("me@x.org:pa:ss"));
    for (const auto& c :
         {Case{"me@x.org", "pa:ss", both}, Case{"me@x.org", "", ""}, Case{"", "pa:ss", ""}}) {
        auto comms = commsFor(server);
        comms.setBasicAuthUsername(c.user);
        comms.setBasicAuthPassword(c.password);
        // The overload without an error pointer is used; only the received header is checked.
        comms.sendJSONMessageWithService("r", "{}");
        // The server keeps requests in arrival order, so back() is the one this iteration sent.
        EXPECT_EQ(server.received().back().header("Authorization"), c.expectedHeader)
            << c.user << "/" << c.password;
    }
}

// With credentials set and plain http to a non-loopback host, the call yields an empty reply and
// the kCredentialsNeedHttpsMessage description. No server listens there, so a transport failure
// would give a different description.
TEST_F(JSONCommsServerTest, CredentialsAreNeverSentInClearToAnotherMachine) {
    SMJSONComms comms;
    comms.setProtocol("http");
    comms.setHost("192.0.2.7");
    comms.setBasicAuthUsername("me@x.org");
    comms.setBasicAuthPassword("pa:ss");
    std::optional<platform::Error> error;
    EXPECT_EQ(comms.sendJSONMessageWithService("r", "{}", &error), "");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description, kCredentialsNeedHttpsMessage);
}

// A non-200 status drops the body and leaves error empty, so the result looks the same as an empty
// 200 reply.
TEST_F(JSONCommsServerTest, OtherStatusGivesEmptyTextWithoutError) {
    LocalHttpServer server([](const ReceivedRequest&) {
        return CannedReply{500, "{\"responseCode\":1}", "application/json"};
    });
    std::optional<platform::Error> error;
    EXPECT_EQ(commsFor(server).sendJSONMessageWithService("r", "{}", &error), "");
    EXPECT_FALSE(error);
}

// ClosingServer reads the request and hangs up without replying. The failure is therefore in
// transport, reported in the comms error domain with code 0 and a non-empty description.
TEST_F(JSONCommsServerTest, TransportFailureFillsTheErrorWithStatusZero) {
    testing_support::ClosingServer server;
    SMJSONComms comms;
    comms.setProtocol("http");
    comms.setHost("127.0.0.1:" + std::to_string(server.port()));
    std::optional<platform::Error> error;

    EXPECT_EQ(comms.sendJSONMessageWithService("r", "{}", &error), "");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, "QUENTAGPSCOMMS");
    EXPECT_EQ(error->code, 0);
    EXPECT_FALSE(error->description.empty());
}

// The client keeps its default https against a self-signed certificate. The handshake must fail
// before any request is read, so the handler records nothing.
TEST_F(JSONCommsServerTest, UntrustedCertificateIsRefused) {
    LocalHttpServer server(
        [](const ReceivedRequest&) {
            return CannedReply{200, "{\"responseCode\":1}", "application/json"};
        },
        LocalHttpServer::Transport::TlsWithSelfSignedCertificate);
    SMJSONComms comms;
    comms.setHost("127.0.0.1:" + std::to_string(server.port()));
    std::optional<platform::Error> error;

    EXPECT_EQ(comms.sendJSONMessageWithService("r", "{}", &error), "");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, "QUENTAGPSCOMMS");
    EXPECT_TRUE(server.received().empty())
        << "nothing may reach a server whose certificate is not trusted";
}

// Only an integer responseCode selects a message: 1 means success and any other integer, such as 0
// or 7, means failure. A missing or string code, a non-object, empty text or invalid JSON gives no
// alert. Title and button are the same for both messages.
TEST(PasswordResetTest, ReplyChoosesTheMessage) {
    platform::TestEnvironment environment;
    struct Case {
        const char* reply;
        const char* messageKey;  // nullptr: nothing is shown
    };
    for (const auto& c : {Case{"{\"responseCode\":1}", kPasswordResetSuccessKey},
                          Case{"{\"responseCode\":0}", kPasswordResetFailureKey},
                          Case{"{\"responseCode\":7,\"x\":1}", kPasswordResetFailureKey},
                          Case{"{}", nullptr}, Case{"{\"responseCode\":\"1\"}", nullptr},
                          Case{"[1]", nullptr}, Case{"", nullptr}, Case{"not json", nullptr}}) {
        const auto alert = SMPasswordReset::alertForReply(c.reply);
        // Asserts rather than expects, so a wrong presence aborts before alert is dereferenced
        // below.
        ASSERT_EQ(alert.has_value(), c.messageKey != nullptr) << c.reply;
        if (!alert) continue;
        EXPECT_EQ(alert->title, platform::localizedString(kPasswordResetTitleKey));
        EXPECT_EQ(alert->message, platform::localizedString(c.messageKey)) << c.reply;
        EXPECT_EQ(alert->button, platform::localizedString(kPasswordResetButtonKey));
        EXPECT_FALSE(alert->message.empty());
    }
}

TEST(PasswordResetTest, SendsTheProfileToTheResetResource) {
    platform::TestEnvironment environment;
    LocalHttpServer server([](const ReceivedRequest&) {
        return CannedReply{200, "{\"responseCode\":1}", "application/json"};
    });
    // The reset goes to the configured API host; this test's host speaks plain HTTP.
    environment.environment().defaults->setString(kApiHostKey,
                                                  "127.0.0.1:" + std::to_string(server.port()));

    // Constructed after the default host was set, so it already points at the local server; only
    // the protocol needs changing.
    SMJSONComms comms;
    comms.setProtocol("http");
    const auto alert = SMPasswordReset::requestReset("{\"email\":\"a@b.c\"}", comms);

    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, platform::localizedString(kPasswordResetSuccessKey));
    // requestReset posts to the profileSync/passwordReset resource and sends the given JSON
    // unchanged, without credentials.
    EXPECT_EQ(server.received().at(0).path, "/remote/webresources/profileSync/passwordReset");
    EXPECT_EQ(server.received().at(0).body, "{\"email\":\"a@b.c\"}");
    EXPECT_EQ(server.received().at(0).header("Authorization"), "");
}

}  // namespace
