#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/activity.h"
#include "data/gps_data.h"
#include "data/preferences.h"
#include "data/profile.h"
#include "service/soap_request.h"
#include "service/vlpub_service.h"

inline constexpr const char* kVeltranoUsernamePreference = "veltrano_username";
inline constexpr const char* kVeltranoPasswordPreference = "veltrano_password";
inline constexpr const char* kVeltranoSendActivitiesOnPreference = "veltrano_send_activities_on";
inline constexpr const char* kComeFromHomeScreenKey = "COME_FROM_HOME_SCREEN";

// The user's training-log account and the uploads of activities to it. The two credential
// records of the current profile are read when the object is made. A send runs on the main
// thread: the reply arrives later on the main run loop, when `importFile` ends the send. The
// password stays encrypted in the store; it is in clear only while a request is built, and never
// logged.
class SMVeltrano : public std::enable_shared_from_this<SMVeltrano> {
  public:
    static std::shared_ptr<SMVeltrano> create();

    // The workout document of a stored activity; reads the store, changes nothing.
    std::string buildQDXForActivity(const std::shared_ptr<SMActivity>& activity) const;
    std::optional<std::string> buildSample(const std::shared_ptr<SMGPSData>& sample,
                                           platform::Date startTime) const;

    // Uploads the activity; its workout identifier is stored when the reply comes.
    std::shared_ptr<SoapRequest> sendActivityToVeltrano(
        const std::shared_ptr<SMActivity>& activity);
    // Shares the workout stored under "Selected_Workout_ID" again.
    std::shared_ptr<SoapRequest> sendManualActivityToVeltrano(
        const std::shared_ptr<SMActivity>& activity);
    // The completion of both sends.
    void importFile(const SoapOutcome& result);
    bool callInProgress() const { return callInProgress_; }
    // Told after `importFile` with what the send ended with (the command line reports it).
    void setCompletionObserver(std::function<void(const SoapOutcome&)> observer) {
        observer_ = std::move(observer);
    }

    // The login test with the stored user name and password: good unless the answer is an
    // error or nothing. `done` runs on the main run loop.
    std::shared_ptr<SoapRequest> testLogin(std::function<void(bool good)> done) const;
    static std::shared_ptr<SoapRequest> testLogin(const std::string& username,
                                                  const std::string& password,
                                                  std::function<void(bool good)> done);
    // The same, handing over the whole answer, so that a service that failed can be told from
    // an account it refused (an error value against a fault or nothing).
    std::shared_ptr<SoapRequest> testLoginOutcome(
        std::function<void(const SoapOutcome&)> done) const;
    static bool isGoodLogin(const SoapOutcome& outcome);

    // A user name of 3 characters or more and a stored password of 2 or more.
    bool isAccountSetUp() const;
    std::string username() const;

    // The workout identifier stored for the activity, and whether it marks the activity uploaded
    // (5 characters or more).
    static std::optional<std::string> workoutIdentifierForActivity(const std::string& activityUuid);
    static bool isActivityUploaded(const std::string& activityUuid);

    // Uploads an activity just saved, when the current profile wants new activities uploaded.
    // Returns the request when one was started.
    static std::shared_ptr<SoapRequest> uploadIfWantedAfterSaving(
        const std::shared_ptr<SMVeltrano>& veltrano, const std::shared_ptr<SMActivity>& activity,
        bool justSaved);

    // Stores new credentials in the current profile (the password encrypted), turns automatic
    // uploads off as any edit of the account does, and saves. False (and why) without a profile.
    static bool setAccount(const std::string& username, const std::string& password,
                           std::string* error = nullptr);

  private:
    SMVeltrano() = default;
    std::optional<std::string> clearPassword() const;
    void startSend();

    std::shared_ptr<VLPUBService> service_ = VLPUBService::service();
    std::shared_ptr<SMPreferences> prefVeltranoUsername_;
    std::shared_ptr<SMPreferences> prefVeltranoPassword_;
    bool callInProgress_ = false;
    std::function<void(const SoapOutcome&)> observer_;
};
