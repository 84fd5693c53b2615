/*
 * Drives whole SOAP round trips. VLPUBService calls go to a FakeTrainingLogService whose URL the
 * fixture stores under the endpoint key, and bare SoapRequests go to LocalHttpServer instances
 * with canned replies. Each request reports through an action callback, collected in Outcomes, or
 * through a SoapDelegate when the action is null. Tests pump the environment's loop until the
 * expected outcomes arrive. They then check the reply, what the server received, the defaults a
 * reply writes or clears, the loading-view notification and the upload-reply hooks.
 */
#include <gtest/gtest.h>

#include "fake_training_log_service.h"
#include "local_http_server.h"
#include "platform/crypto.h"
#include "platform/gzip.h"
#include "platform/http_client.h"
#include "platform/test_environment.h"
#include "service/service_settings.h"
#include "service/soap.h"
#include "service/vlpub_arrays.h"
#include "service/vlpub_service.h"
#include "service/vlpub_upload_reply.h"

using testing_support::CannedReply;
using testing_support::FakeTrainingLogService;
using testing_support::fixture;
using testing_support::LocalHttpServer;
using testing_support::pumpUntil;
using testing_support::ReceivedRequest;

namespace {

// Everything a request ended with, in the order it arrived.
struct Outcomes {
    std::vector<SoapOutcome> received;
    // The callback keeps a pointer to this Outcomes, so it must outlive every request it is given
    // to.
    SoapAction action() {
        return [this](const SoapOutcome& outcome) { received.push_back(outcome); };
    }
    // Null when the index is past the end or that outcome holds another alternative, so a test can
    // assert on the pointer before reading through it.
    const platform::Error* error(std::size_t index = 0) const {
        return index < received.size() ? std::get_if<platform::Error>(&received[index]) : nullptr;
    }
    const SoapValue* value(std::size_t index = 0) const {
        return index < received.size() ? std::get_if<SoapValue>(&received[index]) : nullptr;
    }
};

// Stores each delegate call by kind, so a test can check that only the expected kind was called.
class RecordingDelegate : public SoapDelegate {
  public:
    void onload(const SoapValue& value) override { loaded.push_back(value); }
    void onerror(const platform::Error& error) override { errors.push_back(error); }
    void onfault(const SoapFault& fault) override { faults.push_back(fault); }
    std::vector<SoapValue> loaded;
    std::vector<platform::Error> errors;
    std::vector<SoapFault> faults;
};

class SoapRequestTest : public ::testing::Test {
  protected:
    // Points the service endpoint at the fake service so VLPUBService::service() talks to it, and
    // counts loading-view removal posts. The upload-reply hooks are installed through static
    // setters, so each fixture replaces whatever an earlier test installed.
    SoapRequestTest() {
        environment.environment().defaults->setString(kServiceEndpointKey, service.url());
        loadingViewRemovals = environment.environment().notifications->addObserver(
            kRemoveLoadingViewNotification,
            [this](const platform::Notification&) { ++removeLoadingViewPosts; });
        VLPUBUploadReply::setPostUploadSharing(
            [this](const UploadReplyDictionary& d) { postUpload.push_back(d); });
        VLPUBUploadReply::setReShare(
            [this](const UploadReplyDictionary& d) { reShare.push_back(d); });
    }

    platform::Defaults& defaults() { return *environment.environment().defaults; }
    // Runs the loop until at least count outcomes were received, and returns pumpUntil's result
    // for the test to assert on.
    bool waitFor(const Outcomes& outcomes, std::size_t count = 1) {
        return pumpUntil(environment.loop(), [&] { return outcomes.received.size() >= count; });
    }

    platform::TestEnvironment environment;
    // The password holds markup characters and a quote, so the login works only if the envelope
    // escapes them.
    FakeTrainingLogService service{"runner", "s3cret<&>\"pw"};
    // Held for the fixture's lifetime, together with the observer it was returned for.
    platform::ObserverToken loadingViewRemovals;
    int removeLoadingViewPosts = 0;
    std::vector<UploadReplyDictionary> postUpload;
    std::vector<UploadReplyDictionary> reShare;
};

TEST_F(SoapRequestTest, UploadSendsACheckedEnvelopeAndMarksTheActivityUploaded) {
    // A pending upload identifier and the social selection flag, both of which a successful upload
    // reply consumes.
    defaults().setString(kAutoUploadWorkoutUuidKey, "6F9619FF-8B86-D011-B42D-00CF4FC964FF");
    defaults().setBool(kSelectSocialActivityKey, true);
    const std::string document = "<?xml version=\"1.0\"?><qdx><workout/></qdx>";
    Outcomes outcomes;

    // With a null delegate the outcome goes only to the action.
    VLPUBService::service()->ImportFileForUser(nullptr, outcomes.action(), "runner",
                                               "s3cret<&>\"pw",
                                               SoapBytes(document.begin(), document.end()));

    ASSERT_TRUE(waitFor(outcomes));
    // The streamed message is evaluated only when the expectation fails, so front() is reached
    // only when there is a problem to show.
    EXPECT_TRUE(service.problems().empty()) << service.problems().front();
    ASSERT_EQ(service.calls().size(), 1u);
    const auto call = service.calls()[0];
    EXPECT_EQ(call.operation, "ImportFileForUserV4");
    // No sharing preferences are set, so both flags are sent as "0".
    EXPECT_EQ(call.parameter("makePublic"), "0");
    EXPECT_EQ(call.parameter("shortenUrls"), "0");
    // 32 characters is the length of an MD5 written in hex.
    EXPECT_EQ(call.parameter("hash").size(), 32u);
    // The document travels base64-encoded in byteData and must decode to exactly the bytes that
    // were passed.
    const auto sent = platform::crypto::base64Decode(call.parameter("byteData"));
    ASSERT_TRUE(sent);
    EXPECT_EQ(std::string(sent->begin(), sent->end()), document);

    ASSERT_NE(outcomes.value(), nullptr);
    ASSERT_NE(outcomes.value()->get<bool>(), nullptr);
    EXPECT_TRUE(*outcomes.value()->get<bool>());
    // The reply's workout id is stored under the pending identifier itself, and both pending keys
    // are removed.
    EXPECT_EQ(defaults().stringForKey("6F9619FF-8B86-D011-B42D-00CF4FC964FF"), "98765432");
    EXPECT_FALSE(defaults().hasKey(kAutoUploadWorkoutUuidKey));
    EXPECT_FALSE(defaults().hasKey(kSelectSocialActivityKey));
    EXPECT_EQ(removeLoadingViewPosts, 1);
    ASSERT_EQ(postUpload.size(), 1u);
    EXPECT_EQ(
        postUpload[0],
        (UploadReplyDictionary{{"SUCCESS", "true"},
                               {"PERSON_ID", "4711"},
                               {"WORKOUT_ID", "98765432"},
                               {"SHARE_WORKOUT_URL", "https://www.veltrano.com/workouts/98765432"},
                               {"SHARE_SHORTEN_URL", "https://vl.to/a1b2"}}));
    EXPECT_TRUE(reShare.empty());
    // The marks survive a restart: they are in the defaults file, not only in memory.
    environment.reloadDefaults();
    EXPECT_EQ(
        environment.environment().defaults->stringForKey("6F9619FF-8B86-D011-B42D-00CF4FC964FF"),
        "98765432");
}

// With a selected workout id, the manual import sends ShareWorkout for that id instead of
// uploading. The reply goes to the re-share hook with its ALREADY_SHARED keys, and the post-upload
// hook stays silent.
TEST_F(SoapRequestTest, ReShareSendsTheSelectedWorkoutAndHandsOnTheLinks) {
    defaults().setString(kSelectedWorkoutIdKey, "98765432");
    defaults().setString(kAutoUploadWorkoutUuidKey, "6F9619FF-8B86-D011-B42D-00CF4FC964FF");
    Outcomes outcomes;

    VLPUBService::service()->ImportFileForManualUser(nullptr, outcomes.action(), "runner",
                                                     "s3cret<&>\"pw", {});

    ASSERT_TRUE(waitFor(outcomes));
    EXPECT_TRUE(service.problems().empty());
    ASSERT_EQ(service.calls().size(), 1u);
    EXPECT_EQ(service.calls()[0].operation, "ShareWorkout");
    EXPECT_EQ(service.calls()[0].parameter("workoutId"), "98765432");
    EXPECT_EQ(service.calls()[0].parameter("shortenUrl"), "0");
    ASSERT_EQ(reShare.size(), 1u);
    EXPECT_EQ(reShare[0],
              (UploadReplyDictionary{
                  {"ALREADY_SHARED_WORKOUT_ID", "98765432"},
                  {"ALREADY_SHARED_WORKOUT_URL", "https://www.veltrano.com/workouts/98765432"},
                  {"ALREADY_SHARED_SHORTEN_URL", "https://vl.to/a1b2"}}));
    EXPECT_TRUE(postUpload.empty());
    // A share reply marks nothing; the pending upload identifier stays for its own reply.
    EXPECT_TRUE(defaults().hasKey(kAutoUploadWorkoutUuidKey));
    ASSERT_NE(outcomes.value(), nullptr);
    // A share reply reaches the action as false.
    EXPECT_FALSE(*outcomes.value()->get<bool>());
}

TEST_F(SoapRequestTest, LoginTestWithGoodCredentialsGivesTheWorkoutList) {
    Outcomes outcomes;
    // The same instant is used as both start and end date, and it must be sent as the text
    // Soap::getDateString writes.
    const platform::Date now = environment.clock().now();

    VLPUBService::service()->GetWorkoutsForAthlete(nullptr, outcomes.action(), "runner",
                                                   "s3cret<&>\"pw", now, now);

    ASSERT_TRUE(waitFor(outcomes));
    EXPECT_TRUE(service.problems().empty());
    EXPECT_EQ(service.calls()[0].parameter("startDate"), Soap::getDateString(now));
    ASSERT_NE(outcomes.value(), nullptr);
    const auto* record = outcomes.value()->get<std::shared_ptr<SoapObject>>();
    ASSERT_NE(record, nullptr);
    // The result is one record, an array of workouts parsed from the reply, with the ampersand in
    // the title decoded.
    const auto workouts = std::dynamic_pointer_cast<VLPUBArrayOfWorkout>(*record);
    ASSERT_NE(workouts, nullptr);
    ASSERT_EQ(workouts->count(), 2u);
    const auto second = std::static_pointer_cast<VLPUBWorkout>(workouts->objectAtIndex(1));
    EXPECT_EQ(second->WorkoutId, 1202);
    EXPECT_EQ(second->Title, "Ride & coffee");
    EXPECT_DOUBLE_EQ(second->DistanceInMeters, 25000.0);
}

TEST_F(SoapRequestTest, LoginTestWithAWrongPasswordGivesNothing) {
    Outcomes outcomes;
    const platform::Date now = environment.clock().now();

    VLPUBService::service()->GetWorkoutsForAthlete(nullptr, outcomes.action(), "runner", "wrong",
                                                   now, now);

    ASSERT_TRUE(waitFor(outcomes));
    ASSERT_EQ(outcomes.received.size(), 1u);
    // A rejected login reaches the action as an empty outcome, neither a value nor an error, and
    // the loading view is still removed once.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(outcomes.received[0]));
    EXPECT_EQ(removeLoadingViewPosts, 1);
}

TEST_F(SoapRequestTest, FaultWithoutActionGoesToOnfaultWithItsFields) {
    auto delegate = std::make_shared<RecordingDelegate>();
    const platform::Date now = environment.clock().now();

    // The action is null, so the fault must reach the delegate's onfault.
    VLPUBService::service()->GetWorkoutsForAthlete(delegate, nullptr, "runner", "wrong", now, now);

    ASSERT_TRUE(pumpUntil(environment.loop(), [&] { return !delegate->faults.empty(); }));
    EXPECT_TRUE(delegate->loaded.empty());
    EXPECT_TRUE(delegate->errors.empty());
    const auto& fault = delegate->faults[0];
    EXPECT_TRUE(fault.hasFault);
    EXPECT_EQ(fault.faultCode, "soap:Client");
    EXPECT_EQ(fault.faultString, "Invalid username or password");
    // description() joins the code and string with a space, then adds the detail on a new line.
    EXPECT_EQ(fault.description(),
              "soap:Client Invalid username or password\nThe account was not found or the password "
              "does not match.");
}

TEST_F(SoapRequestTest, ResultWithoutActionGoesToOnload) {
    auto delegate = std::make_shared<RecordingDelegate>();
    defaults().setString(kSelectedWorkoutIdKey, "98765432");

    VLPUBService::service()->ImportFileForManualUser(delegate, nullptr, "runner", "s3cret<&>\"pw",
                                                     {});

    ASSERT_TRUE(pumpUntil(environment.loop(), [&] { return !delegate->loaded.empty(); }));
    // With a null action a successful result goes to onload; here it holds a bool.
    EXPECT_NE(delegate->loaded[0].get<bool>(), nullptr);
}

// Replies from a server of our own that does not speak SOAP properly.
struct BadReplyCase {
    const char* name;
    CannedReply reply;
    platform::Error expected;
    friend void PrintTo(const BadReplyCase& c, std::ostream* os) { *os << c.name; }
};

class BadReplyTest : public ::testing::TestWithParam<BadReplyCase> {};

// Each case gets its own environment and server. After the error, the loop runs until idle to show
// that no second outcome follows. The kept social flag and the zero removal count show that the
// reply-handling steps did not run.
TEST_P(BadReplyTest, IsReportedAsAnErrorAndHandledRepliesStayUntouched) {
    platform::TestEnvironment environment;
    const auto& param = GetParam();
    LocalHttpServer server([&](const ReceivedRequest&) { return param.reply; });
    auto& defaults = *environment.environment().defaults;
    defaults.setBool(kSelectSocialActivityKey, true);
    int removals = 0;
    auto token = environment.environment().notifications->addObserver(
        kRemoveLoadingViewNotification, [&](const platform::Notification&) { ++removals; });
    Outcomes outcomes;

    // Built directly from a URL, SOAP action, body and result type name.
    SoapRequest::create(nullptr, outcomes.action(), server.url("/s"), "urn:Op", "<x/>",
                        std::string("BOOL"))
        ->send();

    ASSERT_TRUE(pumpUntil(environment.loop(), [&] { return !outcomes.received.empty(); }));
    ASSERT_NE(outcomes.error(), nullptr);
    EXPECT_EQ(outcomes.error()->domain, param.expected.domain);
    EXPECT_EQ(outcomes.error()->code, param.expected.code);
    // An empty expected description means the text is not compared.
    if (!param.expected.description.empty()) {
        EXPECT_EQ(outcomes.error()->description, param.expected.description);
    }
    environment.loop().runUntilIdle();
    EXPECT_EQ(outcomes.received.size(), 1u);
    EXPECT_TRUE(defaults.hasKey(kSelectSocialActivityKey));
    EXPECT_EQ(removals, 0);
}

// A 401 carrying a Basic challenge.
const CannedReply kChallenge{
    401, "", "text/plain", {{"WWW-Authenticate", "Basic realm=\"training log\""}}};

// A reply that is not XML, or an empty one, fails in the XML reader with its error. A server that
// keeps sending the challenge ends in SoapRequest 403.
INSTANTIATE_TEST_SUITE_P(
    Replies, BadReplyTest,
    ::testing::Values(BadReplyCase{"NotXml",
                                   {200, "<html><body>Service unavailable", "text/html"},
                                   {"CXMLErrorDomain", 1, ""}},
                      BadReplyCase{"Empty", {200, "", "text/xml"}, {"CXMLErrorDomain", 1, ""}},
                      BadReplyCase{"ChallengeTwice",
                                   kChallenge,
                                   {"SoapRequest", 403, "Could not authenticate this request"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The server challenges any request that lacks an Authorization header. The retry must carry Basic
// with the base64 of username, colon and password, keeping the colon inside the password as it is.
TEST(SoapRequestAuthenticationTest, AnswersTheFirstChallengeWithTheServiceCredentials) {
    platform::TestEnvironment environment;
    LocalHttpServer server([](const ReceivedRequest& request) {
        if (request.header("Authorization").empty()) return kChallenge;
        return CannedReply{200, fixture("service/share_reply.xml")};
    });
    SoapService soapService;
    soapService.serviceUrl = server.url("/s");
    soapService.username = "proxy user";
    soapService.password = "proxy:pass";
    Outcomes outcomes;

    SoapRequest::create(nullptr, outcomes.action(), soapService, "urn:Op", "<x/>",
                        std::string("BOOL"))
        ->send();

    ASSERT_TRUE(pumpUntil(environment.loop(), [&] { return !outcomes.received.empty(); }));
    ASSERT_NE(outcomes.value(), nullptr);
    const auto received = server.received();
    // Two requests arrive: the challenged one, then the authenticated one.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].header("Authorization"),
              "Basic " + platform::crypto::base64Encode(
                             platform::crypto::bytesOf("proxy user:proxy:pass")));
}

// A closed connection gives an error in the HTTP domain with some description, not an XML reader
// error.
TEST(SoapRequestTransportTest, ServerThatClosesTheConnectionGivesTheTransportError) {
    platform::TestEnvironment environment;
    testing_support::ClosingServer server;
    Outcomes outcomes;

    SoapRequest::create(nullptr, outcomes.action(), server.url(), "urn:Op", "<x/>",
                        std::string("BOOL"))
        ->send();

    ASSERT_TRUE(pumpUntil(environment.loop(), [&] { return !outcomes.received.empty(); }));
    ASSERT_NE(outcomes.error(), nullptr);
    EXPECT_EQ(outcomes.error()->domain, platform::kHttpErrorDomain);
    EXPECT_FALSE(outcomes.error()->description.empty());
}

// The client decodes the gzip body while the header still reports gzip, so the body equals the
// uncompressed fixture.
TEST(HttpClientTest, GzippedReplyArrivesDecoded) {
    platform::TestEnvironment environment;
    // The server compresses text replies for clients that accept gzip.
    LocalHttpServer server([](const ReceivedRequest&) {
        return CannedReply{200, fixture("service/upload_reply.xml")};
    });
    platform::HttpRequest request;
    request.method = "POST";
    request.url = server.url("/s");
    request.body = "<x/>";

    const auto result = environment.environment().http->perform(request);

    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.header("content-encoding"), "gzip");
    EXPECT_EQ(result.body, fixture("service/upload_reply.xml"));
}

// No network gives 400 and no host gives 410, both in domain "SudzC". The request is still sent,
// so the true value arrives as the second outcome.
TEST(SoapRequestReachabilityTest, ReportsTheMissingRouteOrHostFirstAndStillSends) {
    struct Case {
        bool network;
        bool host;
        long code;
        const char* message;
    };
    for (const auto& c : {Case{false, true, 400, "The network is not available"},
                          Case{true, false, 410, "The host is not available"}}) {
        platform::TestEnvironment environment;
        // Replaced per case, so each iteration sees a fixed reachability answer.
        environment.environment().reachability =
            std::make_shared<platform::FixedReachability>(c.network, c.host);
        LocalHttpServer server([](const ReceivedRequest&) {
            return CannedReply{200, fixture("service/upload_reply.xml")};
        });
        Outcomes outcomes;

        SoapRequest::create(nullptr, outcomes.action(), server.url("/s"), "urn:Op", "<x/>",
                            std::string("BOOL"))
            ->send();

        ASSERT_EQ(outcomes.received.size(), 1u) << "the pre-check reports before anything is sent";
        EXPECT_EQ(*outcomes.error(0), (platform::Error{"SudzC", c.code, c.message}));
        ASSERT_TRUE(pumpUntil(environment.loop(), [&] { return outcomes.received.size() >= 2; }));
        ASSERT_NE(outcomes.value(1), nullptr);
        EXPECT_TRUE(*outcomes.value(1)->get<bool>());
    }
}

TEST(SoapRequestTransportTest, UnusableUrlCannotCreateAConnection) {
    platform::TestEnvironment environment;
    // Text that is not a URL, an ftp URL and an empty string must all end in SoapRequest 404
    // "Could not create connection".
    for (const char* url : {"not a url", "ftp://127.0.0.1/service", ""}) {
        Outcomes outcomes;
        SoapRequest::create(nullptr, outcomes.action(), url, "urn:Op", "<x/>", std::string("BOOL"))
            ->send();
        environment.loop().runUntilIdle();
        ASSERT_FALSE(outcomes.received.empty()) << url;
        // back() makes the check concern the last outcome, whatever was reported before it.
        const auto* error = std::get_if<platform::Error>(&outcomes.received.back());
        ASSERT_NE(error, nullptr) << url;
        EXPECT_EQ(*error, (platform::Error{"SoapRequest", 404, "Could not create connection"}))
            << url;
    }
}

TEST(SoapRequestTransportTest, CancelledRequestTellsNobody) {
    platform::TestEnvironment environment;
    std::atomic<bool> answered = false;
    LocalHttpServer server([&](const ReceivedRequest&) {
        answered = true;
        return CannedReply{200, fixture("service/upload_reply.xml")};
    });
    Outcomes outcomes;
    auto request = SoapRequest::create(nullptr, outcomes.action(), server.url("/s"), "urn:Op",
                                       "<x/>", std::string("BOOL"));
    request->send();

    // The first cancel succeeds; the second finds nothing left to cancel and returns false.
    EXPECT_TRUE(request->cancel());
    EXPECT_FALSE(request->cancel());
    // The predicate never holds, so the loop runs for the whole 0.3 limit, giving a reply time to
    // arrive; nothing may reach the action.
    pumpUntil(
        environment.loop(), [&] { return false; }, 0.3);
    EXPECT_TRUE(outcomes.received.empty());
}

}  // namespace
