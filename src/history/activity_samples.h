#pragma once

#include <memory>

#include "data/activity.h"

// Whether the activity has any stored position sample, without reading them all.
bool hasSamples(const std::shared_ptr<SMActivity>& activity);
