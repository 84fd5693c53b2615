/*
 * Tests the publish/subscribe centre. An observer registers a callback for a name and gets back a
 * token, and a post calls the matching callbacks synchronously in registration order. Destroying
 * or resetting the token unsubscribes. The tests pin down reentrancy: nested posts, removal and
 * addition during delivery, and a token that outlives its centre, which is why the fixture holds
 * the centre in a shared_ptr.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/notification_center.h"

using platform::Notification;
using platform::NotificationCenter;
using platform::ObserverToken;

namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    std::vector<std::string> heard;
};

// The ButtonStatsUpdate observer sits between the two and must not hear LocationChanged. The
// object 7 arrives as a std::any holding an int, so any_cast<int> would throw for another type.
TEST_F(NotificationCenterTest, DeliversToObserversOfTheNameInRegistrationOrderWithTheObject) {
    auto first = center->addObserver("LocationChanged", [&](const Notification& n) {
        heard.push_back("first " + std::to_string(std::any_cast<int>(n.object)));
    });
    auto other = center->addObserver("ButtonStatsUpdate", [&](const Notification&) { heard.push_back("other"); });
    auto second = center->addObserver("LocationChanged", [&](const Notification& n) {
        heard.push_back("second " + n.name);
    });
    center->post("LocationChanged", 7);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 7", "second LocationChanged"}));
}

// The inner post runs its observers to completion inside the outer callback, and the second outer
// observer runs only after the first one returns.
TEST_F(NotificationCenterTest, NestedPostIsDeliveredBeforeThePosterGoesOn) {
    auto outer = center->addObserver("outer", [&](const Notification&) {
        heard.push_back("outer begins");
        center->post("inner");
        heard.push_back("outer ends");
    });
    auto inner = center->addObserver("inner", [&](const Notification&) { heard.push_back("inner"); });
    auto later = center->addObserver("outer", [&](const Notification&) { heard.push_back("second outer"); });
    center->post("outer");
    EXPECT_EQ(heard, (std::vector<std::string>{"outer begins", "inner", "outer ends", "second outer"}));
}

// second is reset while the first post is still delivering, so it must not be called for the rest
// of that post or for the next one.
TEST_F(NotificationCenterTest, ObserverRemovedDuringDeliveryIsNotCalledAfterwards) {
    ObserverToken second;
    auto first = center->addObserver("tick", [&](const Notification&) {
        heard.push_back("first");
        second.reset();
    });
    second = center->addObserver("tick", [&](const Notification&) { heard.push_back("second"); });
    center->post("tick");
    center->post("tick");
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "first"}));
}

// An observer added during a post does not hear that post but hears the next; the observer that
// removed itself hears only the first.
TEST_F(NotificationCenterTest, ObserverMayRemoveItselfAndAddedObserversHearOnlyLaterPosts) {
    std::optional<ObserverToken> self;
    ObserverToken added;
    self = center->addObserver("tick", [&](const Notification&) {
        heard.push_back("once");
        added = center->addObserver("tick", [&](const Notification&) { heard.push_back("added"); });
        self.reset();  // destroys the token of the observer being called
    });
    center->post("tick");
    center->post("tick");
    EXPECT_EQ(heard, (std::vector<std::string>{"once", "added"}));
}

// Leaving the scope unsubscribes, so only one of the two posts is heard. After the centre is
// destroyed a live token still reports active until it is reset.
TEST_F(NotificationCenterTest, DestroyedTokenUnsubscribesAndMayOutliveTheCentre) {
    {
        auto token = center->addObserver("tick", [&](const Notification&) { heard.push_back("tick"); });
        center->post("tick");
    }
    center->post("tick");
    EXPECT_EQ(heard.size(), 1u);

    auto survivor = center->addObserver("tick", [](const Notification&) {});
    center.reset();
    EXPECT_TRUE(survivor.isActive());
    survivor.reset();  // must not touch the destroyed centre
    EXPECT_FALSE(survivor.isActive());
}

// An empty name matches every posted name.
TEST_F(NotificationCenterTest, EmptyNameObservesEverything) {
    auto all = center->addObserver("", [&](const Notification& n) { heard.push_back(n.name); });
    center->post("a");
    center->post("b");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
