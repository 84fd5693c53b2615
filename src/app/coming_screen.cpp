/*
 * Builds a message screen whose title and text are the localised strings found under the two keys
 * given.
 */
#include "app/coming_screen.h"

#include "platform/environment.h"

std::shared_ptr<platform::ui::MessageViewController> makeComingScreen(const std::string& titleKey,
                                                                      const std::string& textKey) {
    return std::make_shared<platform::ui::MessageViewController>(
        platform::localizedString(titleKey), platform::localizedString(textKey));
}
