#pragma once

#include <memory>
#include <vector>

#include "platform/ui/view.h"

// One content of the recording screen (timer, landscape timer, training, a panel saying what is
// coming): the views it shows above the tab bar, which the screen adds and removes as a whole when
// the user changes tabs. Main thread only.
class SMDashboardContent {
  public:
    virtual ~SMDashboardContent() = default;
    virtual std::vector<std::shared_ptr<platform::ui::View>> views() const = 0;
};
