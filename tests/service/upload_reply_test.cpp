/*
 * Checks, case by case, how VLPUBUploadReply::extract turns one reply element into either an
 * upload dictionary or a share dictionary, and how it marks a pending activity in the defaults.
 * Each ReplyCase may seed the pending-upload key. The test then registers capturing lambdas for
 * both static callbacks, runs extract on the parsed result, and compares the defaults and
 * whichever callback fired against the case's expectations.
 */
#include <gtest/gtest.h>

#include "platform/test_environment.h"
#include "platform/xml.h"
#include "service/vlpub_upload_reply.h"

namespace {

constexpr const char* kActivity = "6F9619FF-8B86-D011-B42D-00CF4FC964FF";

// One reply scenario. name labels the generated test, and pendingStays says whether the
// pending-upload key must still exist after extract. postUpload and reShare hold the dictionary
// expected from each callback, where nullopt means that callback must not fire.
struct ReplyCase {
    const char* name;
    const char* result;                        // the result element of the reply
    std::optional<std::string> pendingUpload;  // "AUTO_UPLOAD_WORKOUT_UUID" before the reply
    std::optional<std::string> storedMark;     // what the pending activity's key holds after
    bool pendingStays;
    std::optional<UploadReplyDictionary> postUpload;
    std::optional<UploadReplyDictionary> reShare;
    // gtest calls PrintTo to show a parameter in failure output, so a failing case is reported by
    // its name rather than as raw struct bytes.
    friend void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }
};

class UploadReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(UploadReplyTest, MarksTheUploadAndHandsOnTheLinks) {
    platform::TestEnvironment environment;
    auto& defaults = *environment.environment().defaults;
    const auto& param = GetParam();
    // The key is seeded only when the case has a pending activity, so the other cases also show
    // that extract copes with the key being absent.
    if (param.pendingUpload) defaults.setString(kAutoUploadWorkoutUuidKey, *param.pendingUpload);
    std::optional<UploadReplyDictionary> postUpload;
    std::optional<UploadReplyDictionary> reShare;
    // Both lambdas write into locals of this test body and must be installed before extract, since
    // the checks below read only what they store.
    VLPUBUploadReply::setPostUploadSharing([&](const UploadReplyDictionary& d) { postUpload = d; });
    VLPUBUploadReply::setReShare([&](const UploadReplyDictionary& d) { reShare = d; });

    VLPUBUploadReply::extract(platform::xml::Document::parse(param.result)->root());

    if (param.pendingUpload) {
        // The mark is looked up under the activity identifier itself, not under a fixed key; in
        // the Upload case kActivity must map to the reply's workout id, 900.
        EXPECT_EQ(defaults.stringForKey(*param.pendingUpload), param.storedMark);
    }
    EXPECT_EQ(defaults.hasKey(kAutoUploadWorkoutUuidKey), param.pendingStays);
    EXPECT_EQ(postUpload, param.postUpload);
    EXPECT_EQ(reShare, param.reShare);
}

// Builds the dictionary expected from an upload reply. Fields missing from the XML are expected as
// empty strings rather than absent keys, as UploadWithoutWorkouts shows with three empty entries.
UploadReplyDictionary upload(const char* success, const char* person, const char* id,
                             const char* url, const char* shortUrl) {
    return {{"SUCCESS", success},
            {"PERSON_ID", person},
            {"WORKOUT_ID", id},
            {"SHARE_WORKOUT_URL", url},
            {"SHARE_SHORTEN_URL", shortUrl}};
}

// Builds the dictionary expected from a share reply, using the ALREADY_SHARED key names.
UploadReplyDictionary share(const char* id, const char* url, const char* shortUrl) {
    return {{"ALREADY_SHARED_WORKOUT_ID", id},
            {"ALREADY_SHARED_WORKOUT_URL", url},
            {"ALREADY_SHARED_SHORTEN_URL", shortUrl}};
}

// In these cases only a success element reading true, in lower or upper case, yields an upload.
// The others (false, 900, missing) yield a share whose workout id is that element's text, as
// FalseIsAShareReply and ShareWithShortLinks show. A bare http link and an empty short link both
// come out as empty strings. The name generator makes each case's name the test name, so names
// must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Replies, UploadReplyTest,
    ::testing::Values(
        ReplyCase{"Upload",
                  "<R><s>true</s><p>12</p><ws><w><id>900</id><u>http://x/w/900</u><su>http://s/9</"
                  "su></w></ws></R>",
                  kActivity, "900", false,
                  upload("true", "12", "900", "http://x/w/900", "http://s/9"), std::nullopt},
        ReplyCase{"UploadUpperCase", "<R><s>TRUE</s><p>12</p><ws><w><id>900</id></w></ws></R>",
                  kActivity, "900", false, upload("TRUE", "12", "900", "", ""), std::nullopt},
        ReplyCase{"UploadWithoutWorkouts", "<R><s>true</s><p>12</p></R>", kActivity, std::nullopt,
                  true, upload("true", "12", "", "", ""), std::nullopt},
        ReplyCase{"UploadWithoutPendingActivity",
                  "<R><s>true</s><p>1</p><ws><w><id>900</id></w></ws></R>", std::nullopt,
                  std::nullopt, false, upload("true", "1", "900", "", ""), std::nullopt},
        // Two characters cannot be an activity identifier; nothing is marked under them.
        ReplyCase{"UploadWithTooShortPendingActivity",
                  "<R><s>true</s><p>1</p><ws><w><id>900</id></w></ws></R>", "ab", std::nullopt,
                  false, upload("true", "1", "900", "", ""), std::nullopt},
        ReplyCase{"FalseIsAShareReply", "<R><s>false</s><u>http://x/w/1</u><su>http://s/1</su></R>",
                  kActivity, std::nullopt, true, std::nullopt,
                  share("false", "http://x/w/1", "http://s/1")},
        ReplyCase{"ShareWithShortLinks", "<R><s>900</s><u>http</u><su></su></R>", std::nullopt,
                  std::nullopt, false, std::nullopt, share("900", "", "")},
        ReplyCase{"EmptyResult", "<R/>", kActivity, std::nullopt, true, std::nullopt,
                  share("", "", "")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
