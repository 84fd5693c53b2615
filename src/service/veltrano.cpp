/*
 * Ties the service account to the current profile and uploads workouts. create caches the
 * profile's username and encrypted-password preference records, which username, clearPassword and
 * isAccountSetUp read, and setAccount writes those preferences back and saves them. The send
 * methods turn an activity into a QDX document, post it as bytes through service_, and route each
 * reply through importFile to observer_, with callInProgress_ set while the upload runs. Login
 * tests ask for the workouts of an empty time span and count any returned value as success.
 * workoutIdentifierForActivity reads an identifier stored under an activity's uuid in the
 * key-value store.
 */
#include "service/veltrano.h"

#include <algorithm>

#include "data/activity_dao.h"
#include "data/activity_type.h"
#include "data/password_cipher.h"
#include "data/profile_dao.h"
#include "data/timed_segment.h"
#include "platform/environment.h"
#include "service/installation_identifier.h"
#include "service/qdx_document.h"
#include "service/soap.h"
#include "service/vlpub_upload_reply.h"

namespace {

// An identifier stored for an activity counts as an upload only from five characters on.
constexpr std::size_t kShortestWorkoutIdentifier = 5;
constexpr std::size_t kShortestUsername = 3;
// Compared with the stored, encrypted text of the password, not with what the user typed.
constexpr std::size_t kShortestStoredPassword = 2;

// The login test's question: the workouts of no time at all.
std::shared_ptr<SoapRequest> askForWorkouts(const std::string& username,
                                            const std::string& password, SoapAction done) {
    // Using the same instant for both ends asks for no workouts at all; only whether the service
    // accepts the credentials matters.
    const auto now = platform::env().clock->now();
    return VLPUBService::service()->GetWorkoutsForAthlete(nullptr, std::move(done), username,
                                                          password, now, now);
}

std::shared_ptr<SMPreferences> preferenceRecord(const std::shared_ptr<SMProfile>& profile,
                                                const std::string& name) {
    // A new record is created with its name and parent but not saved here; setAccount saves all
    // changes at its end.
    if (auto existing = profile->getPreferenceWithName(name)) return existing;
    auto created = SMProfileDAO().createPreferenceWithError();
    created->setName(name);
    created->setParentProfile(profile);
    return created;
}

void storePreference(const std::shared_ptr<SMProfile>& profile, const std::string& name,
                     const std::string& value) {
    auto record = preferenceRecord(profile, name);
    record->setValue(value);
    record->setLastUpdatedTime(platform::env().clock->now());
}

}  // namespace

std::shared_ptr<SMVeltrano> SMVeltrano::create() {
    std::shared_ptr<SMVeltrano> veltrano(new SMVeltrano());
    // With no current profile both records stay null, so username() and clearPassword() then give
    // empty text.
    if (auto profile = SMProfileDAO().getCurrentProfileWithError()) {
        veltrano->prefVeltranoUsername_ =
            profile->getPreferenceWithName(kVeltranoUsernamePreference);
        veltrano->prefVeltranoPassword_ =
            profile->getPreferenceWithName(kVeltranoPasswordPreference);
    }
    return veltrano;
}

std::string SMVeltrano::buildQDXForActivity(const std::shared_ptr<SMActivity>& activity) const {
    QDXActivity input;
    const auto type = activity->activityType();
    // A missing type or label gives an empty label, and a missing start time gives a default Date;
    // distance is narrowed to float and steps to int.
    input.activityTypeLabel = type ? type->label().value_or("") : "";
    input.startTime = activity->startTime().value_or(platform::Date());
    input.duration = activity->duration();
    input.kmDistance = static_cast<float>(activity->kmDistance());
    input.steps = static_cast<int>(activity->steps());
    for (const auto& segment : activity->timedSegments()) {
        input.segments.push_back({segment->startTime(), segment->endTime()});
    }
    for (const auto& sample : SMActivityDAO().getOrderGPSDataForActivity(activity, true)) {
        input.samples.push_back({sample->timecaptured(), sample->latitude(), sample->longitude()});
    }
    return buildQDXDocument(input, installationIdentifier(),
                            platform::env().defaults->boolForKey(kPedometerEditionKey));
}

std::optional<std::string> SMVeltrano::buildSample(const std::shared_ptr<SMGPSData>& sample,
                                                   platform::Date startTime) const {
    return buildQDXSample({sample->timecaptured(), sample->latitude(), sample->longitude()},
                          startTime);
}

std::optional<std::string> SMVeltrano::clearPassword() const {
    // No record or no stored value gives an empty password rather than nothing; only
    // decryptedValue() can yield nothing, which callers replace with "".
    if (!prefVeltranoPassword_ || !prefVeltranoPassword_->value()) return std::string();
    return prefVeltranoPassword_->decryptedValue();
}

std::string SMVeltrano::username() const {
    return prefVeltranoUsername_ ? prefVeltranoUsername_->value().value_or("") : std::string();
}

bool SMVeltrano::isAccountSetUp() const {
    const std::string storedPassword =
        prefVeltranoPassword_ ? prefVeltranoPassword_->value().value_or("") : "";
    // E.g. username "ab" fails at once, since it is shorter than 3 characters, whatever the
    // password.
    return username().size() >= kShortestUsername &&
           storedPassword.size() >= kShortestStoredPassword;
}

void SMVeltrano::startSend() {
    callInProgress_ = true;
}

std::shared_ptr<SoapRequest> SMVeltrano::sendActivityToVeltrano(
    const std::shared_ptr<SMActivity>& activity) {
    auto& defaults = *platform::env().defaults;
    // Only the automatic send records the activity's uuid under the auto-upload key, and it is
    // synchronized before the upload starts.
    defaults.setString(kAutoUploadWorkoutUuidKey, activity->uuid());
    defaults.synchronize();
    startSend();
    const std::string document = buildQDXForActivity(activity);
    // Capturing shared_from_this() keeps this object alive until the reply reaches importFile; the
    // document's characters are copied into SoapBytes one byte each.
    return service_->ImportFileForUser(
        nullptr,
        [self = shared_from_this()](const SoapOutcome& result) { self->importFile(result); },
        username(), clearPassword().value_or(""), SoapBytes(document.begin(), document.end()));
}

std::shared_ptr<SoapRequest> SMVeltrano::sendManualActivityToVeltrano(
    const std::shared_ptr<SMActivity>& activity) {
    startSend();
    const std::string document = buildQDXForActivity(activity);
    return service_->ImportFileForManualUser(
        nullptr,
        [self = shared_from_this()](const SoapOutcome& result) { self->importFile(result); },
        username(), clearPassword().value_or(""), SoapBytes(document.begin(), document.end()));
}

void SMVeltrano::importFile(const SoapOutcome& result) {
    // A reachability warning can reach here before the final outcome, and each call clears the
    // flag and is passed on to the observer.
    callInProgress_ = false;
    if (observer_) observer_(result);
}

bool SMVeltrano::isGoodLogin(const SoapOutcome& outcome) {
    // Errors and faults (the empty outcome) fail, while any value other than nothing counts as a
    // good login.
    const auto* value = std::get_if<SoapValue>(&outcome);
    return value != nullptr && !value->isNothing();
}

std::shared_ptr<SoapRequest> SMVeltrano::testLogin(std::function<void(bool)> done) const {
    // Tests the stored account; the overload below tests credentials given by the caller.
    return testLogin(username(), clearPassword().value_or(""), std::move(done));
}

std::shared_ptr<SoapRequest> SMVeltrano::testLoginOutcome(
    std::function<void(const SoapOutcome&)> done) const {
    return askForWorkouts(username(), clearPassword().value_or(""), std::move(done));
}

std::shared_ptr<SoapRequest> SMVeltrano::testLogin(const std::string& username,
                                                   const std::string& password,
                                                   std::function<void(bool)> done) {
    return askForWorkouts(username, password, [done = std::move(done)](const SoapOutcome& outcome) {
        done(isGoodLogin(outcome));
    });
}

std::optional<std::string> SMVeltrano::workoutIdentifierForActivity(
    const std::string& activityUuid) {
    // The activity's uuid itself is the key, so the value is the identifier stored under it.
    return platform::env().defaults->stringForKey(activityUuid);
}

bool SMVeltrano::isActivityUploaded(const std::string& activityUuid) {
    // A missing identifier reads as "" and fails; e.g. "12" has 2 characters and also fails, while
    // "98765" passes.
    return workoutIdentifierForActivity(activityUuid).value_or("").size() >=
           kShortestWorkoutIdentifier;
}

std::shared_ptr<SoapRequest> SMVeltrano::uploadIfWantedAfterSaving(
    const std::shared_ptr<SMVeltrano>& veltrano, const std::shared_ptr<SMActivity>& activity,
    bool justSaved) {
    // Returns nullptr without sending unless the activity was just saved, a profile and its
    // send-activities preference exist, and that preference reads as true.
    if (!justSaved || !activity) return nullptr;
    const auto profile = SMProfileDAO().getCurrentProfileWithError();
    const auto preference =
        profile ? profile->getPreferenceWithName(kVeltranoSendActivitiesOnPreference) : nullptr;
    if (!preference || !Soap::boolValue(preference->value().value_or(""))) return nullptr;
    return veltrano->sendActivityToVeltrano(activity);
}

bool SMVeltrano::setAccount(const std::string& username, const std::string& password,
                            std::string* error) {
    auto profile = SMProfileDAO().getCurrentProfileWithError(error);
    if (!profile) {
        // A message is filled in only when the lookup left none, and only when the caller passed
        // somewhere to put it.
        if (error && error->empty()) *error = "there is no profile yet";
        return false;
    }
    // Checked before any record changes: a good stored password is never replaced by nothing.
    if (!password.empty() && !data::encryptPassword(password)) {
        if (error) *error = "the password cannot be encrypted: " + data::passwordKeyProblem();
        return false;
    }
    storePreference(profile, kVeltranoUsernamePreference, username);
    auto passwordRecord = preferenceRecord(profile, kVeltranoPasswordPreference);
    passwordRecord->setValueEncrypting(password);
    passwordRecord->setLastUpdatedTime(platform::env().clock->now());
    // Setting an account always turns the automatic send off; uploadIfWantedAfterSaving sends
    // nothing until this preference is set to true elsewhere.
    storePreference(profile, kVeltranoSendActivitiesOnPreference, "0");
    // The result of the save decides success, even though the records were already changed in
    // memory above.
    return SMProfileDAO().saveUpdates(error);
}
