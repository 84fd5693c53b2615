/*
 * Parses a track file's text as XML and recognises it as GPX or TCX, returning its tracks with the
 * format's name, or else filling a problem with a line and a message.
 */
#include "formats/track_file_reader.h"

#include "formats/tcx_file.h"
#include "platform/gpx_file.h"
#include "platform/xml.h"

namespace formats {

namespace {

// Fills the problem only when the caller passed one, and returns nullopt so callers can return its
// result directly.
std::nullopt_t fail(TrackFileProblem* problem, long line, std::string message) {
    if (problem) *problem = {line, std::move(message)};
    return std::nullopt;
}

}  // namespace

std::optional<TrackFileContent> readTrackFile(std::string_view text, TrackFileProblem* problem) {
    platform::xml::SyntaxError syntax;
    const auto document = platform::xml::Document::parse(text, nullptr, &syntax);
    if (!document) {
        return fail(problem, syntax.line, "this is not well-formed XML (" + syntax.message + ")");
    }
    const auto root = document->root();
    // GPX is tried first, so a root that readGpx accepts never reaches readTcx.
    if (auto gpx = platform::readGpx(root)) {
        // A GPX file with routes but no tracks gets a message of its own; both messages point at
        // the root's line.
        if (gpx->tracks.empty()) {
            return fail(problem, root.line(),
                        gpx->routes.empty()
                            ? "the GPX file holds no track"
                            : "the GPX file holds only routes (planned ways, not recordings)");
        }
        return TrackFileContent{"GPX", std::move(gpx->tracks)};
    }
    if (auto tcx = readTcx(root)) {
        if (tcx->empty()) {
            return fail(problem, root.line(), "the TCX file holds no activity");
        }
        return TrackFileContent{"TCX", std::move(*tcx)};
    }
    // Neither reader accepted the root, so the message names its element.
    return fail(problem, root.line(),
                "this is neither GPX nor TCX: the document is a <" + root.name() + ">");
}

}  // namespace formats
