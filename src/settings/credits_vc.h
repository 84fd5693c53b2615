#pragma once

#include "platform/ui/message_view_controller.h"

// Who made Quenta and the free work it builds on. Main thread only.
class SMCreditsVC : public platform::ui::MessageViewController {
  public:
    static constexpr const char* kTitleKey = "credits.title";
    static constexpr const char* kTextKey = "credits.text";

    SMCreditsVC();
};
