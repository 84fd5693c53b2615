/*
 * Interprets the result element of upload and share replies by child position and hands the pieces
 * to two sharing steps. The steps are stored in perEnvironmentState<Steps>(): the setters write
 * them and call reads them afresh at each reply. An upload reply also writes the uploaded mark to
 * the environment's defaults before its step runs.
 */
#include "service/vlpub_upload_reply.h"

#include "platform/environment.h"
#include "service/per_environment.h"

namespace {

// Links shorter than five characters in a share reply are passed on as empty text, so "n/a"
// becomes "".
constexpr std::size_t kShortestUsableLink = 5;
// An activity identifier shorter than three characters gets no uploaded mark, though its key is
// still removed.
constexpr std::size_t kShortestActivityIdentifier = 3;

struct Steps {
    VLPUBUploadReply::Step postUploadSharing;
    VLPUBUploadReply::Step reShare;
};

// Returns empty text when the node is absent or has no child at that index.
std::string childText(const std::optional<platform::xml::Node>& node, std::size_t index) {
    if (!node) return {};
    const auto child = node->childAt(index);
    return child ? child->stringValue() : std::string();
}

void call(VLPUBUploadReply::Step Steps::*which, const UploadReplyDictionary& dictionary) {
    // A copy, so that a step may replace the steps while it runs.
    const auto step = perEnvironmentState<Steps>().*which;
    if (step) step(dictionary);
}

}  // namespace

void VLPUBUploadReply::setPostUploadSharing(Step step) {
    perEnvironmentState<Steps>().postUploadSharing = std::move(step);
}

void VLPUBUploadReply::setReShare(Step step) {
    perEnvironmentState<Steps>().reShare = std::move(step);
}

void VLPUBUploadReply::extract(const platform::xml::Node& result) {
    const std::string success = childText(result, 0);
    // The test is case-sensitive on the first three characters: "true" and "TRUE" pass, and any
    // other text is treated as a share reply.
    if (success.rfind("tru", 0) == 0 || success.rfind("TRU", 0) == 0) {
        const std::string personId = childText(result, 1);
        const auto workoutsElement = result.childAt(2);
        // The workout is the first child of the third child. Its own children give the identifier,
        // the long link and the short link, in that order.
        const auto workout = workoutsElement ? workoutsElement->childAt(0) : std::nullopt;
        const std::string workoutId = childText(workout, 0);
        if (!workoutId.empty()) {
            auto& defaults = *platform::env().defaults;
            const auto activity = defaults.stringForKey(kAutoUploadWorkoutUuidKey);
            if (activity && activity->size() >= kShortestActivityIdentifier)
                defaults.setString(*activity, workoutId);
            // The auto-upload key is removed whenever a workout identifier arrived, whether or not
            // the mark was stored.
            defaults.removeObject(kAutoUploadWorkoutUuidKey);
            defaults.synchronize();
        }
        call(&Steps::postUploadSharing, {{kReplySuccessKey, success},
                                         {kReplyPersonIdKey, personId},
                                         {kReplyWorkoutIdKey, workoutId},
                                         {kReplyShareWorkoutUrlKey, childText(workout, 1)},
                                         {kReplyShareShortenUrlKey, childText(workout, 2)}});
        return;
    }
    const auto usableLink = [](std::string link) {
        return link.size() < kShortestUsableLink ? std::string() : link;
    };
    // In a share reply, the first child's text is passed on as the already-shared workout
    // identifier.
    call(&Steps::reShare, {{kAlreadySharedWorkoutIdKey, success},
                           {kAlreadySharedWorkoutUrlKey, usableLink(childText(result, 1))},
                           {kAlreadySharedShortenUrlKey, usableLink(childText(result, 2))}});
}
