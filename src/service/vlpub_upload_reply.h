#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/xml.h"

// Keys and values, in the order the sharing steps read them.
using UploadReplyDictionary = std::vector<std::pair<std::string, std::string>>;

inline constexpr const char* kAutoUploadWorkoutUuidKey = "AUTO_UPLOAD_WORKOUT_UUID";
inline constexpr const char* kReplySuccessKey = "SUCCESS";
inline constexpr const char* kReplyPersonIdKey = "PERSON_ID";
inline constexpr const char* kReplyWorkoutIdKey = "WORKOUT_ID";
inline constexpr const char* kReplyShareWorkoutUrlKey = "SHARE_WORKOUT_URL";
inline constexpr const char* kReplyShareShortenUrlKey = "SHARE_SHORTEN_URL";
inline constexpr const char* kAlreadySharedWorkoutIdKey = "ALREADY_SHARED_WORKOUT_ID";
inline constexpr const char* kAlreadySharedWorkoutUrlKey = "ALREADY_SHARED_WORKOUT_URL";
inline constexpr const char* kAlreadySharedShortenUrlKey = "ALREADY_SHARED_SHORTEN_URL";

// Reads the result element of an upload or share reply. An upload reply ("true…" first) names
// the person, the new workout and its links: the workout identifier is stored under the
// identifier of the activity being uploaded (the uploaded mark) and the links go to the
// post-upload sharing step. Any other reply is a share reply whose links go to the re-share
// step. Main thread; writes the environment's defaults.
class VLPUBUploadReply {
  public:
    using Step = std::function<void(const UploadReplyDictionary&)>;

    // The sharing steps that receive the reply's links; each may be empty (nobody is told).
    // Installing a new environment clears them.
    static void setPostUploadSharing(Step step);
    static void setReShare(Step step);

    static void extract(const platform::xml::Node& result);
};
