/*
 * Turns each stretch of a checked track file into the samples a live recording would have stored.
 * takeInTrack reads the accuracy threshold once, runs every stretch through takeInStretch, and
 * keeps only stretches that still have a sample. takeInStretch drops fixes that fail the accuracy
 * check, thins the rest with the distance filter, and fills each kept sample's distance once the
 * next sample is kept.
 */
#include "formats/track_intake.h"

#include <optional>

#include "platform/location_service.h"
#include "recording/gps_location_manager.h"
#include "recording/gps_strength.h"

namespace formats {

namespace {

std::vector<IntakeSample> takeInStretch(const std::vector<platform::TrackFilePoint>& points,
                                        int accuracyThreshold) {
    std::vector<platform::Location> fixes;
    for (const auto& point : points) {
        // Each point becomes a fix at its own time. The time is dereferenced without a check, so
        // every point of a checked track must carry one.
        const auto fix = point.location(*point.time);
        if (SMGPSStrength::isAccurateEnough(fix.horizontalAccuracy, accuracyThreshold))
            fixes.push_back(fix);
    }
    std::vector<IntakeSample> kept;
    std::optional<platform::Location> lastKept;
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        // The last good fix skips the distance filter, so the stretch keeps its end time even when
        // that fix is close to the one before.
        const bool last = i + 1 == fixes.size();
        if (!last && !platform::passesDistanceFilter(fixes[i], lastKept,
                                                     SMGPSLocationManager::kDistanceFilterMetres))
            continue;
        // The distance to the new fix is written into the previous sample, so the last sample
        // keeps 0. For kept fixes A, B and C, A carries d(A,B), B carries d(B,C) and C carries 0;
        // a lone fix carries 0.
        if (!kept.empty())
            kept.back().distance = SMGPSLocationManager::sampleDistance(*lastKept, fixes[i]);
        kept.push_back({fixes[i], 0});
        lastKept = fixes[i];
    }
    return kept;
}

}  // namespace

std::vector<std::vector<IntakeSample>> takeInTrack(const platform::TrackFileTrack& checkedTrack) {
    const int threshold = SMGPSStrength::minGPStrengthRequired();
    std::vector<std::vector<IntakeSample>> stretches;
    for (const auto& segment : checkedTrack.segments) {
        auto samples = takeInStretch(segment, threshold);
        if (!samples.empty()) stretches.push_back(std::move(samples));
    }
    return stretches;
}

}  // namespace formats
