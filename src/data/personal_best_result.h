#pragma once

#include <memory>

#include "data/activity.h"

// One personal best: the activity that holds it, the whole number of distance units it covers
// (in the unit current when it was computed) and the seconds it took. Not stored.
struct SMPersonalBestResult {
    std::shared_ptr<SMActivity> activity;
    float distance = 0;
    double duration = 0;
};
