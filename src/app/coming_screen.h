#pragma once

#include <memory>
#include <string>

#include "platform/ui/message_view_controller.h"

// A plain screen standing where a screen not built yet will be: its localised title over the
// localised text that says what is coming, so that every row already leads somewhere.
std::shared_ptr<platform::ui::MessageViewController> makeComingScreen(const std::string& titleKey,
                                                                      const std::string& textKey);
