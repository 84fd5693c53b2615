#pragma once

#include <memory>
#include <string>

#include "data/activity_dao.h"
#include "data/profile_dao.h"
#include "data/sm_defaults.h"
#include "platform/location_source_option.h"
#include "platform/test_environment.h"
#include "recording/gps_location_manager.h"

// A fresh store with a first-start profile, the bundled track as the positioning source on
// manual time, and the shared GPS manager on it: what a benchmark of a whole recording starts
// from. `track` is null (and `error` says why) when the bundled track cannot be read.
struct BundledTrackRun {
    platform::TestEnvironment environment;
    platform::TrackReplaySource* track = nullptr;
    std::shared_ptr<SMActivityType> type;
    std::shared_ptr<SMGPSLocationManager> manager;
    std::string error;

    BundledTrackRun() {
        auto replay = platform::makeLocationSource(platform::defaultLocationSourceOption(), &error);
        track = dynamic_cast<platform::TrackReplaySource*>(replay.get());
        if (!track) return;
        environment.environment().locationService = replay;
        auto profile = SMProfileDAO().createProfileWithError();
        SMDefaults::loadProfileWithDefaults(profile);
        type = SMActivityDAO().getActivityTypesListWithProfile(profile).front();
        manager = SMGPSLocationManager::shared();
    }
};
