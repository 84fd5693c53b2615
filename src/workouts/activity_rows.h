#pragma once

#include <memory>

#include "data/activity.h"
#include "forms/widget.h"
#include "platform/ui/view_controller.h"

// An activity as the workout screens list it (a track, a result or a candidate track): its label
// over the type, distance and duration, with the type's icon. The row refers to the activity.
std::shared_ptr<SMWidget> makeActivityRow(const std::shared_ptr<SMActivity>& activity);

// Opens the details of `activity` over `from`.
void openActivityDetails(platform::ui::ViewController& from,
                         const std::shared_ptr<SMActivity>& activity);
