/*
 * Checks the GPS alert delegate. After startGPSMonitor it waits 20 seconds, forces a location
 * update and presents an alert. No further check is scheduled until the user answers, and then the
 * next one comes 30 seconds later. Messages step through numbered keys and then repeat the
 * default, while the failure count rises. If access was refused first, a location services alert
 * with Settings and Cancel is shown instead. Restarting or stopping closes a shown alert without
 * counting it as an answer. Stopping or destroying the monitor drops any pending check.
 */
#include <gtest/gtest.h>

#include "platform/test_environment.h"
#include "recording/gps_alert_delegate.h"
#include "recording/gps_notifications.h"

namespace {

// Keeps every alert and opened URL, so the tests can inspect the alerts and answer them.
class RecordingPresenter : public SMGPSAlertPresenter {
  public:
    void presentAlert(const std::shared_ptr<SMGPSAlert>& alert) override {
        alerts.push_back(alert);
    }
    void openURL(const std::string& url) override { urls.push_back(url); }

    std::vector<std::shared_ptr<SMGPSAlert>> alerts;
    std::vector<std::string> urls;
};

class GPSAlertDelegateTest : public ::testing::Test {
  protected:
    // Each check posts one forced location update, and this observer counts them.
    GPSAlertDelegateTest() {
        forcedUpdates = environment.environment().notifications->addObserver(
            kForceLocationUpdateNotification,
            [this](const platform::Notification&) { ++forceCount; });
    }

    platform::TestEnvironment environment;
    RecordingPresenter presenter;
    // Held by shared_ptr so the last test can destroy it mid-test and show that its pending check
    // goes with it.
    std::shared_ptr<SMGPSAlertDelegate> monitor = std::make_shared<SMGPSAlertDelegate>(presenter);
    platform::ObserverToken forcedUpdates;
    int forceCount = 0;
};

TEST_F(GPSAlertDelegateTest, WarnsAfterTwentySecondsThenThirtyAfterEachAnswer) {
    monitor->startGPSMonitor();
    environment.loop().fastForwardBy(19.999);
    EXPECT_TRUE(presenter.alerts.empty());
    environment.loop().fastForwardBy(0.001);
    ASSERT_EQ(presenter.alerts.size(), 1u);
    EXPECT_EQ(forceCount, 1);
    // While an alert is showing, no check is pending.
    EXPECT_FALSE(monitor->hasPendingCheck());

    // The first five alerts use numbered messages and later ones repeat the default; seven alerts
    // cover both.
    const char* expectedKeys[] = {"gpslockalert.msg.0",      "gpslockalert.msg.1",
                                  "gpslockalert.msg.2",      "gpslockalert.msg.3",
                                  "gpslockalert.msg.4",      "gpslockalert.msg.default",
                                  "gpslockalert.msg.default"};
    for (std::size_t i = 0; i < std::size(expectedKeys); ++i) {
        SCOPED_TRACE(expectedKeys[i]);
        ASSERT_EQ(presenter.alerts.size(), i + 1);
        const auto& alert = presenter.alerts[i];
        EXPECT_EQ(alert->title(), platform::localizedString("gpslockalert.title"));
        EXPECT_FALSE(alert->message().empty());
        EXPECT_EQ(alert->message(), platform::localizedString(expectedKeys[i]));
        EXPECT_EQ(alert->buttons(),
                  std::vector<std::string>{platform::localizedString("gpslockalert.button")});
        EXPECT_EQ(monitor->gpsLockFailView(), alert);
        EXPECT_EQ(monitor->gpsLockFailcount(), static_cast<int>(i + 1));

        // Nothing more comes until the user answers; then the next check is 30 seconds away.
        environment.loop().fastForwardBy(100);
        EXPECT_EQ(presenter.alerts.size(), i + 1);
        alert->dismissWithClickedButtonIndex(0);
        EXPECT_EQ(monitor->gpsLockFailView(), nullptr);
        environment.loop().fastForwardBy(29.999);
        EXPECT_EQ(presenter.alerts.size(), i + 1);
        // This completes the 30 s after the answer and shows the next alert. After the last pass,
        // eight alerts have been shown.
        environment.loop().fastForwardBy(0.001);
    }
    // One forced update per alert: the first alert plus the seven shown by the loop gives 7 + 1.
    EXPECT_EQ(forceCount, static_cast<int>(std::size(expectedKeys)) + 1);
}

TEST_F(GPSAlertDelegateTest, RefusedAccessLeadsToTheLocationServicesAlert) {
    monitor->gpsManagerCancelledByUser();
    monitor->startGPSMonitor();
    environment.loop().fastForwardBy(20);
    ASSERT_EQ(presenter.alerts.size(), 1u);
    const auto alert = presenter.alerts[0];
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->message(),
              "Turn On Location Services to Allow Quenta to Determine Your Location");
    EXPECT_EQ(alert->buttons(), (std::vector<std::string>{"Settings", "Cancel"}));
    EXPECT_EQ(alert->tag(), 1234);
    // This alert does not count as a GPS lock failure.
    EXPECT_EQ(monitor->gpsLockFailcount(), 0);
    EXPECT_EQ(forceCount, 1);

    // "Cancel" asks again in 30 seconds.
    alert->dismissWithClickedButtonIndex(1);
    // Cancel schedules the next check 30 s away, like any other answer.
    environment.loop().fastForwardBy(30);
    ASSERT_EQ(presenter.alerts.size(), 2u);
    EXPECT_TRUE(presenter.urls.empty());

    // "Settings" opens the settings page and schedules nothing.
    presenter.alerts[1]->dismissWithClickedButtonIndex(0);
    EXPECT_EQ(presenter.urls, std::vector<std::string>{"prefs:root=LocationServices"});
    // Settings opens the settings page and leaves nothing scheduled.
    EXPECT_FALSE(monitor->hasPendingCheck());
    environment.loop().fastForwardBy(600);
    EXPECT_EQ(presenter.alerts.size(), 2u);
}

TEST_F(GPSAlertDelegateTest, StartingOrStoppingClosesTheShownAlertWithoutTakingItForAnAnswer) {
    monitor->startGPSMonitor();
    environment.loop().fastForwardBy(20);
    ASSERT_EQ(presenter.alerts.size(), 1u);
    const auto first = presenter.alerts[0];
    EXPECT_TRUE(first->isVisible());

    // A restart closes the alert; the next check is the fresh 20 seconds, not an answer's 30.
    monitor->startGPSMonitor();
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(monitor->gpsLockFailView(), nullptr);
    environment.loop().fastForwardBy(19.999);
    EXPECT_EQ(presenter.alerts.size(), 1u);
    environment.loop().fastForwardBy(0.001);
    ASSERT_EQ(presenter.alerts.size(), 2u);

    // Stopping closes the second alert and cancels the pending check.
    monitor->stopGPSMonitor();
    EXPECT_FALSE(presenter.alerts[1]->isVisible());
    EXPECT_FALSE(monitor->hasPendingCheck());
    environment.loop().fastForwardBy(600);
    EXPECT_EQ(presenter.alerts.size(), 2u);

    // A pending check dies with its monitor.
    monitor->startGPSMonitor();
    // Destroying the monitor with a check pending leaves the loop empty, and no alert follows.
    monitor.reset();
    environment.loop().fastForwardBy(600);
    EXPECT_EQ(presenter.alerts.size(), 2u);
    EXPECT_EQ(environment.loop().pendingTaskCount(), 0u);
}

}  // namespace
