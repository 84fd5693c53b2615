/*
 * Stands in for a SOAP web service during tests. The local HTTP server hands each request to
 * answer, which checks it step by step. A failed check records a problem and replies 500 with a
 * minimal error document. A request that passes every check is recorded as a Call and answered
 * from a fixture file. The two tables below give, for each operation, the exact ordered parameter
 * list and the reply fixture. calls and problems return copies under the same mutex that answer
 * holds, so tests can read them while the server thread runs.
 */
#include "fake_training_log_service.h"

#include "platform/xml.h"

namespace testing_support {

namespace {

// Parameter element names each operation must carry, in exactly this order. answer compares whole
// vectors, so an extra, missing or reordered element is a problem.
const std::map<std::string, std::vector<std::string>> kParameterNames = {
    {"ImportFileForUserV4",
     {"username", "password", "hash", "makePublic", "shortenUrls", "byteData"}},
    {"ShareWorkout", {"username", "password", "workoutId", "shortenUrl"}},
    {"GetWorkoutsForAthlete", {"username", "password", "startDate", "endDate"}},
};

// Fixture path of the successful reply for each operation. kReplies.at is reached only for
// operations found in kParameterNames, so each key there needs an entry here or at throws.
const std::map<std::string, std::string> kReplies = {
    {"ImportFileForUserV4", "service/upload_reply.xml"},
    {"ShareWorkout", "service/share_reply.xml"},
    {"GetWorkoutsForAthlete", "service/workouts_reply.xml"},
};

}  // namespace

// Returns the first parameter with that name. An absent name gives an empty string, which answer
// then compares against the stored account.
std::string FakeTrainingLogService::Call::parameter(const std::string& name) const {
    for (const auto& [key, value] : parameters) {
        if (key == name) return value;
    }
    return {};
}

// server_ is the last member declared, so username_, password_, mutex_ and both vectors exist
// before its thread can call answer. It is also destroyed first, which stops that thread before
// the rest go.
FakeTrainingLogService::FakeTrainingLogService(std::string username, std::string password)
    : username_(std::move(username)),
      password_(std::move(password)),
      server_([this](const ReceivedRequest& request) { return answer(request); }) {}

std::vector<FakeTrainingLogService::Call> FakeTrainingLogService::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> FakeTrainingLogService::problems() const {
    std::lock_guard lock(mutex_);
    return problems_;
}

// Holds mutex_ for the whole check, so concurrent requests are validated and recorded one at a
// time.
CannedReply FakeTrainingLogService::answer(const ReceivedRequest& request) {
    std::lock_guard lock(mutex_);
    // Every rejection goes through here: it appends the reason to problems_ and answers 500, and
    // nothing is added to calls_.
    const auto problem = [&](const std::string& what) {
        problems_.push_back(what);
        return CannedReply{500, "<?xml version=\"1.0\"?><error/>"};
    };
    // The comparison is exact, so a value such as "text/xml; charset=utf-8" is rejected.
    if (request.header("Content-Type") != "text/xml")
        return problem("content type " + request.header("Content-Type"));
    const auto document = platform::xml::Document::parse(request.body);
    if (!document) return problem("envelope is not well-formed XML");
    const auto root = document->root();
    const std::map<std::string, std::string> namespaces = {
        {"s", "http://schemas.xmlsoap.org/soap/envelope/"}};
    if (!root.findNode("/s:Envelope", namespaces))
        return problem("root is not a SOAP 1.1 envelope");
    // The first element child of Body is taken as the operation, and its name selects the expected
    // parameters and reply.
    const auto operation = root.findNode("/s:Envelope/s:Body/*", namespaces);
    if (!operation) return problem("no operation in the body");
    const auto expected = kParameterNames.find(operation->name());
    if (expected == kParameterNames.end()) return problem("unknown operation " + operation->name());
    // The header is compared literally with the namespace followed by the operation name, so a
    // quoted value fails.
    if (request.header("SOAPAction") != kNamespace + operation->name()) {
        return problem("SOAPAction " + request.header("SOAPAction"));
    }
    // Checks the operation element's own namespace URI, so a correctly named element in another
    // namespace, or in none, is rejected.
    if (!operation->findNode("self::*[namespace-uri()='" + std::string(kNamespace) + "']")) {
        return problem("operation outside the service namespace");
    }
    Call call{operation->name(), {}};
    std::vector<std::string> names;
    // Any child that is not an element aborts the call; each parameter keeps its element name and
    // string value in document order.
    for (const auto& child : operation->children()) {
        if (child.kind() != platform::xml::NodeKind::Element)
            return problem("text between parameters");
        names.push_back(child.name());
        call.parameters.emplace_back(child.name(), child.stringValue());
    }
    if (names != expected->second)
        return problem("parameters of " + call.operation + " out of order or missing");
    // Recorded before the account check, so a call with wrong credentials still appears in calls()
    // while it gets the fault reply.
    calls_.push_back(call);
    if (call.parameter("username") != username_ || call.parameter("password") != password_) {
        return CannedReply{500, fixture("service/fault_reply.xml")};
    }
    return CannedReply{200, fixture(kReplies.at(call.operation))};
}

}  // namespace testing_support
