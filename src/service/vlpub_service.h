#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/date.h"
#include "service/soap_parameter.h"
#include "service/soap_request.h"
#include "service/soap_service.h"

inline constexpr const char* kSelectedWorkoutIdKey = "Selected_Workout_ID";

// The training-log service's operations the program uses. Each builds its envelope, starts a
// request with the operation's SOAP action and returns it; the outcome reaches `action` (or
// `target`'s `onload` when the action is empty) later on the main run loop. Main thread.
//
// The account password travels in the envelope as the service requires; it is never logged.
class VLPUBService : public SoapService {
  public:
    // A service at the configured endpoint and namespace, with empty HTTP credentials and
    // logging off.
    static std::shared_ptr<VLPUBService> service();

    // Uploads a workout document ("ImportFileForUserV4"); the result is a BOOL. The reply's
    // links and workout identifier go through VLPUBUploadReply.
    std::shared_ptr<SoapRequest> ImportFileForUser(std::shared_ptr<SoapDelegate> target,
                                                   SoapAction action, const std::string& username,
                                                   const std::string& password,
                                                   const SoapBytes& byteData);
    // Shares the workout stored under "Selected_Workout_ID" again ("ShareWorkout"); `byteData`
    // is not sent. The result is a BOOL.
    std::shared_ptr<SoapRequest> ImportFileForManualUser(std::shared_ptr<SoapDelegate> target,
                                                         SoapAction action,
                                                         const std::string& username,
                                                         const std::string& password,
                                                         const SoapBytes& byteData);
    // The athlete's workouts between two dates ("GetWorkoutsForAthlete"), as a
    // VLPUBArrayOfWorkout. With the same date twice it serves as the login test.
    std::shared_ptr<SoapRequest> GetWorkoutsForAthlete(
        std::shared_ptr<SoapDelegate> target, SoapAction action, const std::string& username,
        const std::string& password, platform::Date startDate, platform::Date endDate);

    // The SOAP action of an operation: the namespace followed by its name.
    std::string soapActionFor(const std::string& operation) const { return nameSpace + operation; }

  private:
    std::shared_ptr<SoapRequest> start(std::shared_ptr<SoapDelegate> target, SoapAction action,
                                       const std::string& operation,
                                       const std::vector<SoapParameter>& parameters,
                                       SoapDeserializeTo deserializeTo, bool readsUploadReply);
};

// The "hash" nonce of an upload: the lower-case MD5 of (random mod N) as decimal text, N being
// the hours and minutes of `shortTime` ("9:41 PM" gives 941). When the text yields no usable N
// (midnight in a 24-hour style, no ":"), the random number itself is used.
std::string uploadHash(const std::string& shortTime, std::uint32_t random);
