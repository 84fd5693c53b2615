/*
 * Builds the service's SOAP calls. Each public operation collects its parameters, and start wraps
 * them in an envelope with the configured namespace and headers, creates the request under the
 * operation's SOAP action, optionally hooks VLPUBUploadReply::extract onto the result, and sends
 * it. The upload call also derives a per-call hash from the locale's short time text and a random
 * number. It reads the sharing state to set its public and short-link flags.
 */
#include "service/vlpub_service.h"

#include <cstring>

#include "platform/crypto.h"
#include "platform/date_format.h"
#include "platform/environment.h"
#include "service/service_settings.h"
#include "service/sharing_state_source.h"
#include "service/soap.h"
#include "service/vlpub_arrays.h"
#include "service/vlpub_upload_reply.h"

namespace {

// The result type name given to both sharing operations, in place of a record to fill.
constexpr const char* kBoolResult = "BOOL";

// Fills a 32-bit number from the platform's random bytes. If fewer than four bytes come back, the
// remaining bytes of the value stay zero.
std::uint32_t randomNumber() {
    const auto bytes = platform::crypto::randomBytes(sizeof(std::uint32_t));
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data(), std::min(bytes.size(), sizeof value));
    return value;
}

}  // namespace

std::string uploadHash(const std::string& shortTime, std::uint32_t random) {
    // Only the text before the first blank counts, so "9:41 PM" becomes "9:41"; text without a
    // blank is used whole.
    const std::string beforeBlank = shortTime.substr(0, shortTime.find(' '));
    const auto colon = beforeBlank.find(':');
    std::int64_t divisor = 0;
    if (colon != std::string::npos) {
        const auto secondColon = beforeBlank.find(':', colon + 1);
        // The hour and the part after the first colon are joined without the colon, so "9:41"
        // gives 941. With no second colon, substr takes the rest of the text.
        divisor = Soap::integerValue(beforeBlank.substr(0, colon) +
                                     beforeBlank.substr(colon + 1, secondColon - colon - 1));
    }
    // With N of 941 and a random 2000, the value is 118 and the hash is the MD5 of "118". An N of
    // zero or below keeps the whole random number.
    const std::uint64_t value = divisor > 0 ? random % static_cast<std::uint64_t>(divisor) : random;
    return platform::crypto::md5HexLower(platform::crypto::bytesOf(std::to_string(value)));
}

std::shared_ptr<VLPUBService> VLPUBService::service() {
    auto service = std::make_shared<VLPUBService>();
    service->serviceUrl = serviceSetting(kServiceEndpointKey, kDefaultServiceEndpoint);
    service->nameSpace = serviceSetting(kServiceNamespaceKey, kDefaultServiceNamespace);
    service->logging = false;
    return service;
}

std::shared_ptr<SoapRequest> VLPUBService::start(std::shared_ptr<SoapDelegate> target,
                                                 SoapAction action, const std::string& operation,
                                                 const std::vector<SoapParameter>& parameters,
                                                 SoapDeserializeTo deserializeTo,
                                                 bool readsUploadReply) {
    auto request = SoapRequest::create(
        std::move(target), std::move(action), *this, soapActionFor(operation),
        Soap::createEnvelope(operation, nameSpace, parameters, headers), std::move(deserializeTo));
    // The inspector is set before send, so the reply's result element reaches
    // VLPUBUploadReply::extract.
    if (readsUploadReply) request->setResultInspector(&VLPUBUploadReply::extract);
    request->send();
    return request;
}

std::shared_ptr<SoapRequest> VLPUBService::ImportFileForUser(std::shared_ptr<SoapDelegate> target,
                                                             SoapAction action,
                                                             const std::string& username,
                                                             const std::string& password,
                                                             const SoapBytes& byteData) {
    // The sharing state is read once per call, so both flags come from the same snapshot.
    const auto sharing = SharingStateSource::current();
    const auto now = platform::env().clock->now();
    return start(std::move(target), std::move(action), "ImportFileForUserV4",
                 {{"username", username},
                  {"password", password},
                  {"hash", uploadHash(platform::date_format::shortTime(now, platform::env().locale),
                                      randomNumber())},
                  {"makePublic", checkSharingOnOrOff(sharing)},
                  {"shortenUrls", checkIsUserAuthenticatedOnTwitter(sharing)},
                  {"byteData", byteData}},
                 std::string(kBoolResult), true);
}

std::shared_ptr<SoapRequest> VLPUBService::ImportFileForManualUser(
    std::shared_ptr<SoapDelegate> target, SoapAction action, const std::string& username,
    const std::string& password, const SoapBytes&) {
    const auto sharing = SharingStateSource::current();
    const auto workoutId = platform::env().defaults->stringForKey(kSelectedWorkoutIdKey);
    return start(std::move(target), std::move(action), "ShareWorkout",
                 {{"username", username},
                  {"password", password},
                  {"workoutId", workoutId ? SoapValue(*workoutId) : SoapValue()},
                  {"shortenUrl", checkIsUserAuthenticatedOnTwitterForManualWorkout(sharing)}},
                 std::string(kBoolResult), true);
}

std::shared_ptr<SoapRequest> VLPUBService::GetWorkoutsForAthlete(
    std::shared_ptr<SoapDelegate> target, SoapAction action, const std::string& username,
    const std::string& password, platform::Date startDate, platform::Date endDate) {
    return start(std::move(target), std::move(action), "GetWorkoutsForAthlete",
                 {{"username", username},
                  {"password", password},
                  {"startDate", startDate},
                  {"endDate", endDate}},
                 std::shared_ptr<SoapObject>(std::make_shared<VLPUBArrayOfWorkout>()), false);
}
