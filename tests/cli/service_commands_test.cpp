/*
 * Exercises the export, account and upload commands against a local fake training-log service. The
 * fixture stores a profile and a recorded run and points the service endpoint setting at the
 * fake's URL. It also keeps the document the exporter builds for that run. Each command then runs
 * in this process with --data-dir, reading any password from the given standard input. The tests
 * check exit statuses, messages and the calls the fake received.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/command.h"
#include "data/profile_dao.h"
#include "fake_training_log_service.h"
#include "platform/test_environment.h"
#include "recorded_run.h"
#include "service/service_settings.h"
#include "service/veltrano.h"

using testing_support::FakeTrainingLogService;

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

constexpr const char* kUser = "runner";
// Spaces and XML-special characters in the password must reach the service unchanged.
constexpr const char* kPassword = "s3cret <&> pw";

// A data directory holding one profile and the recorded run, with the service endpoint set to
// a local fake service. The commands run in it as separate program runs would.
class ServiceCommandsTest : public ::testing::Test {
  protected:
    ServiceCommandsTest() {
        auto profile = SMProfileDAO().createProfileWithError();
        // The profile is saved before the commands run, since they find it in the data directory.
        SMProfileDAO().saveUpdates();
        const auto activity = testing_support::storeRecordedRun(profile);
        uuid = activity->uuid();
        auto& defaults = *environment.environment().defaults;
        defaults.setString(kServiceEndpointKey, service.url());
        expectedDocument = SMVeltrano::create()->buildQDXForActivity(activity);
        // The endpoint is written out only after the expected document is built, so every later
        // command reads the fake's URL.
        defaults.synchronize();
    }
    Outcome quenta(std::vector<std::string> words, const std::string& input = "") {
        words.push_back("--data-dir");
        words.push_back(environment.dataDirectory().string());
        std::istringstream in(input);
        std::ostringstream out;
        std::ostringstream err;
        const int status = cli::runQuenta(words, {in, out, err});
        return {status, out.str(), err.str()};
    }

    // Only prepares the data directory; each command installs the program's own environment.
    platform::TestEnvironment environment;
    // The fake accepts only this user name and password.
    FakeTrainingLogService service{kUser, kPassword};
    std::string uuid;
    std::string expectedDocument;
};

TEST_F(ServiceCommandsTest, ExportPrintsTheWorkoutDocument) {
    const auto result = quenta({"export", uuid});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, expectedDocument + "\n");
    // Asking for the qdx format gives the same output as the default.
    EXPECT_EQ(quenta({"export", "--format", "qdx", uuid}).out, result.out);
}

TEST_F(ServiceCommandsTest, ExportRefusesUnknownActivitiesAndFormats) {
    const auto unknown = quenta({"export", "00000000-0000-0000-0000-000000000000"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("no activity has the id"), std::string::npos);
    // Export without an id fails with 1, while an unknown format is a refused option and gets 2.
    EXPECT_EQ(quenta({"export"}).status, 1);
    const auto format = quenta({"export", "--format", "kml", uuid});
    EXPECT_EQ(format.status, 2);
    EXPECT_NE(format.err.find("unknown format 'kml'"), std::string::npos);
}

TEST_F(ServiceCommandsTest, AccountThenUploadSendsOnceAndReportsTheLink) {
    const auto account =
        quenta({"account", "--username", kUser, "--check"}, std::string(kPassword) + "\n");
    // The password comes from the first line of standard input.
    EXPECT_EQ(account.status, 0) << account.err;
    EXPECT_NE(account.out.find("Login good."), std::string::npos);

    const auto upload = quenta({"upload", uuid});
    EXPECT_EQ(upload.status, 0) << upload.err;
    EXPECT_NE(upload.out.find("Workout sent to Veltrano.\nworkout: 98765432\n"), std::string::npos)
        << upload.out;
    EXPECT_NE(upload.out.find("link: https://www.veltrano.com/workouts/98765432"),
              std::string::npos);
    EXPECT_TRUE(service.problems().empty());
    // One call is the account check and one the upload, and the upload carries the password
    // exactly as typed.
    ASSERT_EQ(service.calls().size(), 2u);
    EXPECT_EQ(service.calls()[1].parameter("password"), kPassword);

    const auto again = quenta({"upload", uuid});
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(again.out.find("Workout already sent to Veltrano."), std::string::npos);
    // The second upload is answered locally without contacting the service.
    EXPECT_EQ(service.calls().size(), 2u) << "an uploaded activity is not sent again";
}

TEST_F(ServiceCommandsTest, UploadWithAWrongPasswordFailsAndCanBeRepeated) {
    // Without --check, a wrong password is stored and the command still exits 0.
    ASSERT_EQ(quenta({"account", "--username", kUser}, "wrong\n").status, 0);

    const auto upload = quenta({"upload", uuid});
    EXPECT_EQ(upload.status, 1);
    EXPECT_NE(upload.err.find("refused the upload"), std::string::npos) << upload.err;

    // The trailing carriage return is not kept in the stored password, or this upload would be
    // refused again.
    ASSERT_EQ(quenta({"account", "--username", kUser}, std::string(kPassword) + "\r\n").status, 0);
    EXPECT_EQ(quenta({"upload", uuid}).status, 0);
}

TEST_F(ServiceCommandsTest, UploadAndAccountNeedTheirInputs) {
    const auto noAccount = quenta({"upload", uuid});
    EXPECT_EQ(noAccount.status, 1);
    EXPECT_NE(noAccount.err.find("enter your User Name and Password"), std::string::npos);
    EXPECT_TRUE(service.calls().empty());

    // Without a line on standard input there is no password, a refused input with status 2.
    EXPECT_EQ(quenta({"account", "--username", kUser}).status, 2)
        << "no password on standard input";
    EXPECT_EQ(quenta({"account"}, "pw\n").status, 2) << "no user name";
    const auto badCheck = quenta({"account", "--username", kUser, "--check"}, "wrong\n");
    EXPECT_EQ(badCheck.status, 1);
    // A rejected login is reported on standard output, with status 1.
    EXPECT_NE(badCheck.out.find("Login failed"), std::string::npos);
}

TEST_F(ServiceCommandsTest, AServerThatFailsIsNotBlamedOnTheAccount) {
    // A server answering 500 with an HTML page must give a server error on standard error, not a
    // rejected login on standard output.
    testing_support::LocalHttpServer failing([](const testing_support::ReceivedRequest&) {
        return testing_support::CannedReply{500, "<html><body>Internal Server Error</body></html>",
                                            "text/html"};
    });
    environment.environment().defaults->setString(kServiceEndpointKey, failing.url());
    environment.environment().defaults->synchronize();

    const auto check = quenta({"account", "--username", kUser, "--check"}, "any\n");
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out.find("Login failed"), std::string::npos) << check.out;
    EXPECT_NE(check.err.find("reported an error (HTTP 500)"), std::string::npos) << check.err;
    // The check makes exactly one request.
    EXPECT_EQ(failing.received().size(), 1u);
}

TEST_F(ServiceCommandsTest, TheAccountTravelsOnlyOverHttps) {
    ASSERT_EQ(quenta({"account", "--username", kUser}, std::string(kPassword) + "\n").status, 0);
    // An address of another machine; the refusal comes before any attempt to reach it.
    environment.environment().defaults->setString(kServiceEndpointKey,
                                                  "http://192.0.2.7/service.asmx");
    environment.environment().defaults->synchronize();

    // With a plain http endpoint, both the check and the upload are refused with the HTTPS
    // message. The fake records no call, since the commands never reach it.
    const auto check = quenta({"account", "--username", kUser, "--check"}, "pw\n");
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.err.find(kCredentialsNeedHttpsMessage), std::string::npos) << check.err;
    const auto upload = quenta({"upload", uuid});
    EXPECT_EQ(upload.status, 1);
    EXPECT_NE(upload.err.find(kCredentialsNeedHttpsMessage), std::string::npos) << upload.err;
    EXPECT_TRUE(service.calls().empty());
}

}  // namespace
