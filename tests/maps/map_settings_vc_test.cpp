/*
 * Tests SMMapSettingsVC: section 0 lists the map sources with one tick, and section 1 shows the
 * tile-cache use and a row for clearing it. The constructor pushes the screen onto a navigation
 * controller set as the application root, so the screen is shown like a real one. ticks() reads
 * each source row's on state, and cacheRow() reads the cache summary row.
 */
#include "maps/map_settings_vc.h"

#include <gtest/gtest.h>

#include "forms/abstract_cell_render.h"
#include "maps/map_settings.h"
#include "maps/shared_tile_service.h"
#include "platform/test_environment.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"

namespace {

class MapSettingsScreenTest : public ::testing::Test {
  protected:
    // The root navigation controller starts with a blank view controller, and the screen is pushed
    // without animation.
    MapSettingsScreenTest() {
        navigation = std::make_shared<platform::ui::NavigationController>(
            std::make_shared<platform::ui::ViewController>());
        platform::ui::Application::shared().setRootNavigationController(navigation);
        navigation->pushViewController(screen, false);
    }

    std::vector<bool> ticks() {
        std::vector<bool> on;
        for (int row = 0; row < screen->numberOfRowsInSection(0); ++row)
            on.push_back(screen->getWidgetWithIndexPath({0, row})->on());
        return on;
    }
    std::string cacheRow() { return screen->getWidgetWithIndexPath({1, 0})->mainLabel(); }

    platform::TestEnvironment environment;
    std::shared_ptr<platform::ui::NavigationController> navigation;
    std::shared_ptr<SMMapSettingsVC> screen = std::make_shared<SMMapSettingsVC>();
};

TEST_F(MapSettingsScreenTest, TickingASourceChoosesItAndOnlyIt) {
    const auto sources = SMMapSettings::sources();
    ASSERT_EQ(screen->numberOfRowsInSection(0), static_cast<int>(sources.size()));
    // Four sources are expected, and the first is ticked before any choice is made.
    EXPECT_EQ(ticks(), (std::vector<bool>{true, false, false, false}));

    screen->tapRow({0, 2});
    EXPECT_EQ(SMMapSettings::chosenSource().name, sources[2].name);
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false, true, false}));
    // Tapping the chosen one again leaves it chosen.
    screen->tapRow({0, 2});
    EXPECT_EQ(SMMapSettings::chosenSource().name, sources[2].name);
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false, true, false}));
    // The choice outlives the screen.
    environment.reloadDefaults();
    EXPECT_EQ(SMMapSettings::chosenSource().name, sources[2].name);
}

TEST_F(MapSettingsScreenTest, TheCacheIsShownAndClearedOnlyWhenConfirmed) {
    auto service = sharedTileService();
    ASSERT_TRUE(service);
    // 524288 bytes is 0.5 MB. The limit passed in comes from the settings and shows as 200.0 MB.
    ASSERT_TRUE(service->cache().store({"openstreetmap", 1, 0, 0}, std::string(524'288, 'p'),
                                       SMMapSettings::cacheLimitBytes()));
    // viewWillAppear() refreshes the cache row with the tile just stored.
    screen->viewWillAppear();
    EXPECT_EQ(cacheRow(), "1 tiles, 0.5 MB of 200.0 MB");

    const auto clear = [this] { screen->tapRow({1, 1}); };
    clear();
    ASSERT_TRUE(screen->clearAlert());
    // Button 0 of the alert leaves the cache alone; only kClearYesIndex clears it.
    screen->clearAlert()->clickButtonAtIndex(0);
    EXPECT_EQ(service->cache().use().tiles, 1);

    clear();
    screen->clearAlert()->clickButtonAtIndex(SMMapSettingsVC::kClearYesIndex);
    EXPECT_EQ(service->cache().use().tiles, 0);
    EXPECT_EQ(cacheRow(), "0 tiles, 0.0 MB of 200.0 MB");
}

}  // namespace
