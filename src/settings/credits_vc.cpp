#include "settings/credits_vc.h"

#include "platform/environment.h"

// Shows the localized credits title and text as a plain message screen.
SMCreditsVC::SMCreditsVC()
    : MessageViewController(platform::localizedString(kTitleKey),
                            platform::localizedString(kTextKey)) {}
