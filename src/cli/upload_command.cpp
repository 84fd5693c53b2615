/*
 * Implements quenta upload: after the session and option checks it finds the named activity,
 * answers at once if it was sent before, and otherwise sends it through SMVeltrano while runUntil
 * drives the run loop. The completion observer keeps the final outcome and the post-upload sharing
 * callback keeps the reply's links; both are read once the loop returns. The exit code is 0 when
 * sent or already sent, 2 for an unknown option, and 1 for any other failure.
 */
#include "cli/upload_command.h"

#include <ostream>

#include "cli/activity_lookup.h"
#include "cli/service_loop.h"
#include "cli/session.h"
#include "service/soap_request.h"
#include "service/veltrano.h"
#include "service/vlpub_upload_reply.h"

namespace cli {

namespace {

constexpr const char* kAlreadySentMessage = "Workout already sent to Veltrano.";
constexpr const char* kSentMessage = "Workout sent to Veltrano.";
constexpr const char* kNoAccountMessage =
    "To send Activity to Veltrano, enter your User Name and Password";

// Linear search of the reply's pairs; the first matching key wins, and a missing key gives an
// empty string.
std::string valueOf(const UploadReplyDictionary& reply, const std::string& key) {
    for (const auto& [name, value] : reply) {
        if (name == key) return value;
    }
    return {};
}

}  // namespace

Command uploadCommand() {
    return Command{
        "upload", "send a stored activity to the training log",
        std::string("usage: quenta upload ID\n\n"
                    "Sends the activity with this id to the training-log account set with\n"
                    "`quenta account` and prints the workout's link. An activity is sent once.\n\n"
                    "Options:\n") +
            kCommonOptionsHelp,
        [](Arguments& arguments, CommandIO& io) {
            Session session(arguments, io.err);
            if (!session.ok()) return 1;
            if (!reportUnknownOptions(arguments, io.err)) return 2;
            const auto activity = activityNamedBy(arguments, io.err);
            if (!activity) return 1;
            // An activity that was already sent is not sent again; its stored workout id is
            // printed, empty if none is stored.
            if (SMVeltrano::isActivityUploaded(activity->uuid())) {
                io.out << kAlreadySentMessage << "\nworkout: "
                       << SMVeltrano::workoutIdentifierForActivity(activity->uuid()).value_or("")
                       << "\n";
                return 0;
            }
            auto veltrano = SMVeltrano::create();
            if (!veltrano->isAccountSetUp()) {
                io.err << "quenta: " << kNoAccountMessage << " (quenta account --username NAME)\n";
                return 1;
            }
            UploadReplyDictionary reply;
            // Set before sending, so the links that come with an accepted upload land in reply.
            VLPUBUploadReply::setPostUploadSharing(
                [&](const UploadReplyDictionary& links) { reply = links; });
            SoapOutcome outcome;
            const bool answered =
                runUntil(session.environment(), [&](const std::function<void()>& finish) {
                    veltrano->setCompletionObserver([&, finish](const SoapOutcome& result) {
                        // The pre-check warning is printed but does not end the wait; only the
                        // real answer finishes it.
                        if (reportReachabilityWarning(result, io.err)) return;
                        outcome = result;
                        finish();
                    });
                    veltrano->sendActivityToVeltrano(activity);
                });
            // False when the time limit stopped the loop before any real answer came.
            if (!answered) {
                io.err << "quenta: the training-log service did not answer\n";
                return 1;
            }
            if (const auto* error = std::get_if<platform::Error>(&outcome)) {
                io.err << "quenta: the upload failed: " << error->description << " ("
                       << error->domain << " " << error->code << ")\n";
                return 1;
            }
            const auto* value = std::get_if<SoapValue>(&outcome);
            // An outcome that is not a value, or a value that is not a boolean, counts as refused.
            const auto* accepted = value ? value->get<bool>() : nullptr;
            if (accepted == nullptr) {
                io.err << "quenta: the training-log service refused the upload; check the account "
                          "with "
                          "`quenta account --check`\n";
                return 1;
            }
            if (!*accepted) {
                io.err << "quenta: the training-log service did not accept the workout\n";
                return 1;
            }
            // The workout id line is printed even when the reply holds no id; the two links only
            // when present.
            io.out << kSentMessage << "\nworkout: " << valueOf(reply, kReplyWorkoutIdKey) << "\n";
            if (const auto link = valueOf(reply, kReplyShareWorkoutUrlKey); !link.empty())
                io.out << "link: " << link << "\n";
            if (const auto link = valueOf(reply, kReplyShareShortenUrlKey); !link.empty()) {
                io.out << "short link: " << link << "\n";
            }
            return 0;
        }};
}

}  // namespace cli
