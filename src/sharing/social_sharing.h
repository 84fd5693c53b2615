#pragma once

#include <string>

#include "service/vlpub_upload_reply.h"

// Which channels announce a workout once the training-log service has given its links: after an
// upload (`workoutUploadedOnSocialSites`) and after a re-share of an uploaded workout
// (`alreadySharedWorkoutUploadedOnSocialSites`). The user's channel switches and the flags of the
// key-value store decide; the messages go to the shared Twitter and Facebook clients and, for
// e-mail, to whoever observes "SHOW_EMAIL_SCREEN". Main thread only.
class SMSocialSharing {
  public:
    static void workoutUploadedOnSocialSites(const UploadReplyDictionary& reply);
    static void alreadySharedWorkoutUploadedOnSocialSites(const UploadReplyDictionary& reply);

    // The switch tests: the channel's switch is on and the channel is usable.
    static bool twitterAuto();
    static bool facebookAuto();
    static bool emailAuto();

    static std::string twitterStatus(const std::string& shortLink);
    static std::string facebookPost(const std::string& workoutLink);
    static void offerEmail(const std::string& workoutLink);
};

// Makes the sharing part of the running program: the social clients tell the upload whether
// they are signed in, and upload replies reach the steps above. Called once per environment, at
// launch.
void installSocialSharing();
