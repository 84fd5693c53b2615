/*
 * Exercises SMVeltrano against a FakeTrainingLogService: building the QDX document for a recorded
 * run, uploading or re-sharing it over SOAP, storing the account, judging when an activity counts
 * as uploaded, choosing automatic uploads, and testing a login. Before each test the fixture
 * points kServiceEndpointKey at the fake service and stores one profile holding one recorded run,
 * so every SMVeltrano created later talks to that service. Asynchronous calls are driven by
 * pumping the test environment's loop until an observer or callback reports completion. The last
 * test swaps the log sink to check that passwords stay out of logged lines.
 */
#include <gtest/gtest.h>

#include "data/activity_dao.h"
#include "data/profile_dao.h"
#include "fake_training_log_service.h"
#include "local_http_server.h"
#include "platform/crypto.h"
#include "platform/date_format.h"
#include "platform/log.h"
#include "platform/test_environment.h"
#include "platform/xml.h"
#include "recorded_run.h"
#include "service/installation_identifier.h"
#include "service/qdx_document.h"
#include "service/service_settings.h"
#include "service/soap.h"
#include "service/veltrano.h"
#include "service/vlpub_upload_reply.h"

using testing_support::FakeTrainingLogService;
using testing_support::fixture;
using testing_support::pumpUntil;

namespace {

constexpr const char* kUser = "runner";
// Contains XML-special characters, so envelope escaping, encrypted storage and log filtering are
// all exercised. The fake service is built with the same pair and accepts only these credentials.
constexpr const char* kPassword = "pa<ss&\"word";

class VeltranoTest : public ::testing::Test {
  protected:
    // The endpoint key is set before any SMVeltrano is created. The profile is saved before the
    // recorded run is stored under it.
    VeltranoTest() {
        environment.environment().defaults->setString(kServiceEndpointKey, service.url());
        profile = SMProfileDAO().createProfileWithError();
        SMProfileDAO().saveUpdates();
        activity = testing_support::storeRecordedRun(profile);
    }

    // Reuses the profile's existing preference of that name and creates and attaches a record only
    // when none exists, so repeated calls inside a case loop change one record rather than adding
    // duplicates.
    void setPreference(const std::string& name, const std::string& value) {
        auto record = profile->getPreferenceWithName(name);
        if (!record) {
            record = SMProfileDAO().createPreferenceWithError();
            record->setName(name);
            record->setParentProfile(profile);
        }
        record->setValue(value);
        SMProfileDAO().saveUpdates();
    }

    platform::Defaults& defaults() { return *environment.environment().defaults; }

    platform::TestEnvironment environment;
    FakeTrainingLogService service{kUser, kPassword};
    std::shared_ptr<SMProfile> profile;
    std::shared_ptr<SMActivity> activity;
};

TEST_F(VeltranoTest, RecordedRunBecomesAWellFormedDocument) {
    const std::string document = SMVeltrano::create()->buildQDXForActivity(activity);

    const auto parsed = platform::xml::Document::parse(document);
    ASSERT_NE(parsed, nullptr) << document;
    const std::map<std::string, std::string> ns = {{"q", kQDXNamespace}};
    const auto root = parsed->root();
    // Paths use the q prefix bound to kQDXNamespace because the QDX elements are namespaced;
    // without that binding the lookups would not match.
    EXPECT_EQ(root.findNode("/q:qdx/q:workout/q:sportType", ns)->stringValue(), "Run");
    EXPECT_EQ(*root.findNode("/q:qdx/q:workout/q:device", ns)->attribute("id"),
              installationIdentifier());
    // Distances are written with six decimal places, so the recorded run's total of 1180 appears
    // as 1180.000000.
    EXPECT_EQ(root.findNode("/q:qdx/q:workout/q:summarydata/q:dist", ns)->stringValue(),
              "1180.000000");
    const auto segments =
        root.findNodes("/q:qdx/q:workout/q:segment/q:summarydata/q:beginning", ns);
    ASSERT_EQ(segments.size(), 2u);
    // Beginning values are compared by position, so the document must list the segments in
    // ascending start time, 0 then 150.
    EXPECT_EQ(segments[0].stringValue(), "0.000000") << "segments in ascending start time";
    EXPECT_EQ(segments[1].stringValue(), "150.000000");
    const auto offsets = root.findNodes("/q:qdx/q:workout/q:sample/q:timeoffset", ns);
    ASSERT_EQ(offsets.size(), testing_support::recordedRunSampleCount());
    // The first sample offset is written as a bare 0 while later ones carry six decimals; both
    // formats are pinned here.
    EXPECT_EQ(offsets[0].stringValue(), "0");
    EXPECT_EQ(offsets[1].stringValue(), "6.000000");
    // Identical output on a second build is what lets the upload test compare the sent bytes
    // against a fresh build.
    EXPECT_EQ(document, SMVeltrano::create()->buildQDXForActivity(activity))
        << "building changes nothing";
}

TEST_F(VeltranoTest, PedometerEditionLeavesTheSamplesOut) {
    // With the pedometer flag set, the document drops every sample element but keeps the segments
    // and adds a step comment, which reads Steps: 0 for the recorded run.
    defaults().setBool(kPedometerEditionKey, true);
    const std::string document = SMVeltrano::create()->buildQDXForActivity(activity);
    EXPECT_EQ(document.find("<sample>"), std::string::npos);
    EXPECT_NE(document.find("<comments>Steps: 0</comments>"), std::string::npos);
    EXPECT_NE(document.find("<segment>"), std::string::npos);
}

// The pending-upload key holds the activity identifier from the moment the call starts. It is
// cleared only after a successful reply, when the activity's own key holds the workout id returned
// by the fake service.
TEST_F(VeltranoTest, UploadSendsTheDocumentAndMarksTheActivity) {
    ASSERT_TRUE(SMVeltrano::setAccount(kUser, kPassword));
    auto veltrano = SMVeltrano::create();
    std::vector<SoapOutcome> finished;
    veltrano->setCompletionObserver(
        [&](const SoapOutcome& outcome) { finished.push_back(outcome); });
    EXPECT_FALSE(SMVeltrano::isActivityUploaded(activity->uuid()));

    veltrano->sendActivityToVeltrano(activity);

    EXPECT_TRUE(veltrano->callInProgress());
    EXPECT_EQ(defaults().stringForKey(kAutoUploadWorkoutUuidKey), activity->uuid());
    ASSERT_TRUE(pumpUntil(environment.loop(), [&] { return !finished.empty(); }));
    EXPECT_FALSE(veltrano->callInProgress());
    EXPECT_TRUE(service.problems().empty());
    // The fake service records each call with its parameters. byteData carries the QDX document
    // base64-encoded, so decoding it must give back exactly what buildQDXForActivity produces.
    const auto call = service.calls().at(0);
    EXPECT_EQ(call.parameter("username"), kUser);
    EXPECT_EQ(call.parameter("password"), kPassword);
    const auto sent = platform::crypto::base64Decode(call.parameter("byteData"));
    ASSERT_TRUE(sent);
    EXPECT_EQ(std::string(sent->begin(), sent->end()), veltrano->buildQDXForActivity(activity));
    EXPECT_TRUE(SMVeltrano::isActivityUploaded(activity->uuid()));
    EXPECT_EQ(SMVeltrano::workoutIdentifierForActivity(activity->uuid()), "98765432");
    EXPECT_FALSE(defaults().hasKey(kAutoUploadWorkoutUuidKey));
}

// With kSelectedWorkoutIdKey set, sendManualActivityToVeltrano makes exactly one ShareWorkout call
// for that workout, sending the password stored by setAccount.
TEST_F(VeltranoTest, ReShareSendsTheSelectedWorkoutWithTheStoredCredentials) {
    ASSERT_TRUE(SMVeltrano::setAccount(kUser, kPassword));
    defaults().setString(kSelectedWorkoutIdKey, "98765432");
    auto veltrano = SMVeltrano::create();
    bool finished = false;
    veltrano->setCompletionObserver([&](const SoapOutcome&) { finished = true; });

    veltrano->sendManualActivityToVeltrano(activity);

    ASSERT_TRUE(pumpUntil(environment.loop(), [&] { return finished; }));
    EXPECT_FALSE(veltrano->callInProgress());
    ASSERT_EQ(service.calls().size(), 1u);
    EXPECT_EQ(service.calls()[0].operation, "ShareWorkout");
    EXPECT_EQ(service.calls()[0].parameter("password"), kPassword);
    EXPECT_EQ(service.calls()[0].parameter("workoutId"), "98765432");
}

// A wrong password makes the fake service fault. The observer then receives the empty monostate
// alternative, the activity stays unmarked, and the pending key still names it.
TEST_F(VeltranoTest, FailedUploadLeavesTheActivityNotUploaded) {
    ASSERT_TRUE(SMVeltrano::setAccount(kUser, "wrong"));
    auto veltrano = SMVeltrano::create();
    bool finished = false;
    veltrano->setCompletionObserver([&](const SoapOutcome& outcome) {
        finished = true;
        EXPECT_TRUE(std::holds_alternative<std::monostate>(outcome)) << "a fault gives nothing";
    });

    veltrano->sendActivityToVeltrano(activity);

    ASSERT_TRUE(pumpUntil(environment.loop(), [&] { return finished; }));
    EXPECT_FALSE(SMVeltrano::isActivityUploaded(activity->uuid()));
    EXPECT_EQ(defaults().stringForKey(kAutoUploadWorkoutUuidKey), activity->uuid())
        << "kept until the next upload";
}

// setAccount stores the password as a preference whose raw text differs from it but decrypts back
// to it, and it switches the send-activities preference from 1 to 0.
TEST_F(VeltranoTest, AccountIsStoredEncryptedAndEditingItStopsAutomaticUploads) {
    setPreference(kVeltranoSendActivitiesOnPreference, "1");
    ASSERT_TRUE(SMVeltrano::setAccount(kUser, kPassword));

    const auto stored =
        profile->getPreferenceWithName(kVeltranoPasswordPreference)->value().value_or("");
    EXPECT_EQ(stored.find("pa<ss"), std::string::npos);
    EXPECT_EQ(profile->getPreferenceWithName(kVeltranoPasswordPreference)->decryptedValue(), kPassword);
    EXPECT_EQ(profile->getPreferenceWithName(kVeltranoSendActivitiesOnPreference)->value(), "0");
    EXPECT_TRUE(SMVeltrano::create()->isAccountSetUp());
    EXPECT_EQ(SMVeltrano::create()->username(), kUser);
}

// isAccountSetUp works from the stored preferences. In these cases a three-character name with a
// two-character password counts as set up, while a two-character name, a one-character password,
// or both empty do not.
TEST_F(VeltranoTest, AccountCountsAsSetUpWithLongEnoughNameAndPassword) {
    struct Case {
        const char* user;
        const char* storedPassword;
        bool setUp;
    };
    for (const auto& c : {Case{"abc", "xy", true}, Case{"ab", "xyz", false},
                          Case{"abc", "x", false}, Case{"", "", false}}) {
        setPreference(kVeltranoUsernamePreference, c.user);
        setPreference(kVeltranoPasswordPreference, c.storedPassword);
        EXPECT_EQ(SMVeltrano::create()->isAccountSetUp(), c.setUp)
            << c.user << "/" << c.storedPassword;
    }
}

// isActivityUploaded looks only at the string stored under the activity identifier. A missing
// value, an empty one and four characters count as not uploaded; five and eight characters count
// as uploaded.
TEST_F(VeltranoTest, UploadedMarkNeedsFiveCharacters) {
    struct Case {
        std::optional<std::string> stored;
        bool uploaded;
    };
    for (const auto& c : {Case{std::nullopt, false}, Case{"", false}, Case{"1234", false},
                          Case{"12345", true}, Case{"98765432", true}}) {
        if (c.stored) {
            defaults().setString(activity->uuid(), *c.stored);
        } else {
            defaults().removeObject(activity->uuid());
        }
        EXPECT_EQ(SMVeltrano::isActivityUploaded(activity->uuid()), c.uploaded)
            << c.stored.value_or("(none)");
    }
}

// uploadIfWantedAfterSaving returns a request only when the send-activities preference is 1 and
// the activity was just saved. The other two cases return null, so the service sees exactly one
// call across the loop. setPreference runs after setAccount, so it overrides the 0 that setAccount
// wrote.
TEST_F(VeltranoTest, JustSavedActivityIsUploadedOnlyWhenTheProfileWantsIt) {
    ASSERT_TRUE(SMVeltrano::setAccount(kUser, kPassword));
    struct Case {
        const char* preference;
        bool justSaved;
        bool uploads;
    };
    for (const auto& c : {Case{"0", true, false}, Case{"1", false, false}, Case{"1", true, true}}) {
        setPreference(kVeltranoSendActivitiesOnPreference, c.preference);
        const auto request =
            SMVeltrano::uploadIfWantedAfterSaving(SMVeltrano::create(), activity, c.justSaved);
        EXPECT_EQ(request != nullptr, c.uploads) << c.preference << " " << c.justSaved;
        if (request) {
            // Waiting for each started request keeps calls from overlapping and makes the final
            // call count reliable.
            ASSERT_TRUE(pumpUntil(environment.loop(), [&] { return !request->isRunning(); }));
        }
    }
    EXPECT_EQ(service.calls().size(), 1u);
}

// testLogin reports true for the accepted password and false for a wrong one. A server that closes
// the connection also reports false.
TEST_F(VeltranoTest, LoginTestIsGoodOnlyForAWorkoutList) {
    struct Case {
        const char* password;
        bool good;
    };
    for (const auto& c : {Case{kPassword, true}, Case{"wrong", false}}) {
        ASSERT_TRUE(SMVeltrano::setAccount(kUser, c.password));
        std::optional<bool> outcome;
        SMVeltrano::create()->testLogin([&](bool good) { outcome = good; });
        ASSERT_TRUE(pumpUntil(environment.loop(), [&] { return outcome.has_value(); }));
        EXPECT_EQ(*outcome, c.good) << c.password;
    }
    std::optional<bool> unreachable;
    testing_support::ClosingServer closing;
    // The endpoint is switched after the loop, so the unreachable case keeps the account stored by
    // the loop's final setAccount.
    defaults().setString(kServiceEndpointKey, closing.url());
    SMVeltrano::create()->testLogin([&](bool good) { unreachable = good; });
    ASSERT_TRUE(pumpUntil(environment.loop(), [&] { return unreachable.has_value(); }));
    EXPECT_FALSE(*unreachable);
}

// Sends an envelope carrying the password, with logging on, once to the working fake service and
// once to a closing server. It then checks every captured line for the password in plain and
// XML-escaped form.
TEST_F(VeltranoTest, CredentialsNeverReachTheLog) {
    std::vector<std::string> lines;
    const auto previous =
        platform::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
    ASSERT_TRUE(SMVeltrano::setAccount(kUser, kPassword));
    testing_support::ClosingServer closing;
    for (const std::string& url : {service.url(), closing.url()}) {
        // A bare SoapService is built rather than going through SMVeltrano, so the logging flag
        // and the password can be set directly.
        SoapService soap;
        soap.serviceUrl = url;
        soap.logging = true;
        soap.password = kPassword;
        bool done = false;
        SoapRequest::create(
            nullptr, [&](const SoapOutcome&) { done = true; }, soap, "urn:x",
            Soap::createEnvelope("ImportFileForUserV4", "urn:x",
                                 std::vector<SoapParameter>{{"password", kPassword}}),
            std::string("BOOL"))
            ->send();
        ASSERT_TRUE(pumpUntil(environment.loop(), [&] { return done; }));
    }
    // The previous sink is put back before the lines are checked, so a failing check below cannot
    // leave the lambda, which refers to this local vector, installed.
    platform::setLogSink(previous);
    ASSERT_FALSE(lines.empty()) << "logging was on, so something was written";
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("pa<ss"), std::string::npos) << line;
        // The escaped form is checked too, since inside an XML envelope the password's angle
        // bracket is written as &lt;.
        EXPECT_EQ(line.find("pa&lt;ss"), std::string::npos) << line;
    }
}

}  // namespace
