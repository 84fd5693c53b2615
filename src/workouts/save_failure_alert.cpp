/*
 * Shows a one-button alert with a localized title and message; the button text is passed as is,
 * without localization.
 */
#include "workouts/save_failure_alert.h"

#include "forms/ui_alerts.h"
#include "platform/environment.h"

namespace {

constexpr const char* kTitleKey = "workouts.savefailed.title";
constexpr const char* kMessageKey = "workouts.savefailed.message";
constexpr const char* kButton = "OK";

}  // namespace

void showSaveFailureAlert() {
    SMUIAlerts::showAlertWithTitle(platform::localizedString(kTitleKey),
                                   platform::localizedString(kMessageKey), kButton);
}
